#pragma once
// "Search method 4 options": the volume-set time limit, the two skip-phase choices, and
// the memory and time limits of a solve.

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
    QLineEdit* MemoryLimitField() const { return memoryLimit_; }
    QLineEdit* SolveTimeLimitField() const { return solveTimeLimit_; }
    void accept() override;

private:
    Method4OptionsDialogData data_;
    QLineEdit* timeLimit_;
    QLineEdit* memoryLimit_;
    QLineEdit* solveTimeLimit_;
    QCheckBox* skipPhase1_;
    QCheckBox* skipPhase2_;
};

}  // namespace hm
