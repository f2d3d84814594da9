#include "shell/Method4OptionsDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include "shell/PickText.h"

namespace hm {

Method4OptionsDialog::Method4OptionsDialog(QWidget* parent, const Method4OptionsDialogData& preset)
    : CheckedDialog(parent), data_(preset) {
    setWindowTitle(PickText("Search method 4 options", "求解算法4.0设定"));
    skipPhase1_ = new QCheckBox(
        PickText("Skip phase &1 (destination area)", "跳过目标宏第一阶段搜索(目标区)"), this);
    skipPhase2_ =
        new QCheckBox(PickText("Skip phase &2 (box area)", "跳过目标宏第二阶段搜索(箱子区)"), this);
    skipPhase1_->setChecked(preset.skipPhase1);
    skipPhase2_->setChecked(preset.skipPhase2);
    // This field takes any text; a text that is no number is refused on OK.
    timeLimit_ = NewIntegerField(this, false);
    SetInteger(timeLimit_, preset.timeLimit);
    memoryLimit_ = NewIntegerField(this, true);
    SetInteger(memoryLimit_, preset.memoryLimit);
    solveTimeLimit_ = NewIntegerField(this, true);
    SetInteger(solveTimeLimit_, preset.solveTimeLimit);

    auto* fields = new QFormLayout;
    fields->setLabelAlignment(Qt::AlignRight);
    fields->addRow(
        PickText("Time limitation for volume set processing (seconds)", "容量计算限制时间(秒)"),
        timeLimit_);
    fields->addRow(PickText("Memory limit of a solve (MB)", "求解内存限制(MB)"), memoryLimit_);
    fields->addRow(
        PickText("Time limit of a solve (seconds, 0 = none)", "求解时间限制(秒，0 = 不限)"),
        solveTimeLimit_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(skipPhase1_);
    layout->addWidget(skipPhase2_);
    layout->addLayout(fields);
    auto* buttons = NewButtons("&OK", "确定(&O)", "&Cancel", "取消(&C)");
    buttons->setCenterButtons(true);
    layout->addWidget(buttons);
}

// All three numbers are read before the first one is stored. With a time limit of 300 and a memory
// limit of 0, the second read fails, the dialog stays open and data_ still has its old time limit.
void Method4OptionsDialog::accept() {
    // The upper bound is the largest 32-bit signed integer.
    auto timeLimit = ReadInteger(timeLimit_, 0, 2147483647);
    if (!timeLimit) return;
    // Here the lowest value is 1, as zero has no meaning of "no limit" for memory, unlike the
    // solve time below.
    auto memoryLimit = ReadInteger(memoryLimit_, 1, 2147483647);
    if (!memoryLimit) return;
    auto solveTimeLimit = ReadInteger(solveTimeLimit_, 0, 2147483647);
    if (!solveTimeLimit) return;
    data_.timeLimit = *timeLimit;
    data_.memoryLimit = *memoryLimit;
    data_.solveTimeLimit = *solveTimeLimit;
    data_.skipPhase1 = skipPhase1_->isChecked();
    data_.skipPhase2 = skipPhase2_->isChecked();
    // Calls the QDialog version directly, which closes the dialog with the accepted result.
    QDialog::accept();
}

}  // namespace hm
