#pragma once
// "Optimization Options": the optimizer's window size in boxes, its mode, the speed or
// quality choice, the state limit, the step to begin at, and the thorough mode.

#include <QButtonGroup>
#include <QCheckBox>

#include "framework/Dialogs.h"
#include "shell/CheckedDialog.h"

namespace hm {

class OptimizeDialog : public CheckedDialog {
    Q_OBJECT
public:
    OptimizeDialog(QWidget* parent, const OptimizeDialogData& preset);
    const OptimizeDialogData& Data() const { return data_; }
    QLineEdit* NumBoxesField() const { return numBoxes_; }
    QCheckBox* ThoroughBox() const { return thorough_; }
    void accept() override;

private:
    OptimizeDialogData data_;
    QLineEdit* numBoxes_;
    QLineEdit* maxStates_;
    QLineEdit* beginStep_;
    QButtonGroup* mode_;
    QButtonGroup* quality_;
    QCheckBox* thorough_;
};

}  // namespace hm
