#pragma once
// "Search method 4 options": the volume-set time limit and the two skip-phase choices.

#include <QCheckBox>

#include "framework/Dialogs.h"
#include "shell/CheckedDialog.h"

namespace hm {

class Method4OptionsDialog : public CheckedDialog {
    Q_OBJECT
public:
    Method4OptionsDialog(QWidget* parent, const Method4OptionsDialogData& preset);
    const Method4OptionsDialogData& Data() const { return data_; }
    QLineEdit* TimeLimitField() const { return timeLimit_; }
    void accept() override;

private:
    Method4OptionsDialogData data_;
    QLineEdit* timeLimit_;
    QCheckBox* skipPhase1_;
    QCheckBox* skipPhase2_;
};

}  // namespace hm
