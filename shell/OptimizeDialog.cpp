#include "shell/OptimizeDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "shell/PickText.h"

namespace hm {

namespace {

// A group box of radio buttons numbered 0, 1, ...; a preset index that matches no
// button leaves every button unchecked (read back as -1).
QGroupBox* RadioGroup(QWidget* parent, const QString& title, std::initializer_list<QString> items,
                      int preset, QButtonGroup*& group) {
    // The box owns its buttons, layout and button group, so the pointer passed back through the
    // last parameter is valid as long as the box is.
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    int index = 0;
    for (const QString& item : items) {
        auto* button = new QRadioButton(item, box);
        // The index becomes the button's id, so checkedId later returns the same numbering that
        // the preset uses. With a preset of 1, the second button is checked and 1 is read back if
        // nothing changes.
        group->addButton(button, index);
        button->setChecked(index == preset);
        layout->addWidget(button);
        ++index;
    }
    return box;
}

}  // namespace

OptimizeDialog::OptimizeDialog(QWidget* parent, const OptimizeDialogData& preset)
    : CheckedDialog(parent), data_(preset) {
    setWindowTitle(PickText("Optimization Options", "优化选项"));
    QGroupBox* modeBox =
        RadioGroup(this, PickText("Optimization Mode", "优化模式"),
                   {PickText("Better push", "更少推动"),
                    PickText("Better push then better move", "更少推动其次更少移动"),
                    PickText("Better move then better push", "更少移动其次更少推动")},
                   preset.mode, mode_);
    numBoxes_ = NewIntegerField(this, true);
    maxStates_ = NewIntegerField(this, true);
    beginStep_ = NewIntegerField(this, true);
    SetInteger(numBoxes_, preset.numBoxes);
    SetInteger(maxStates_, preset.maxStates);
    SetInteger(beginStep_, preset.beginStep);
    QGroupBox* qualityBox =
        RadioGroup(this, PickText("Speed && quality", "速度与质量"),
                   {PickText("Quicker (recommended for  large level)", "速度优先(推荐用于大关卡)"),
                    PickText("Better  (recommended for small level)", "质量优先(推荐用于小关卡)")},
                   preset.quality, quality_);
    thorough_ = new QCheckBox(PickText("Thorough: repeat passes while they shorten the answer "
                                       "(up to 30 seconds)",
                                       "深度优化: 反复优化直到解答不再缩短(最多30秒)"),
                              this);
    thorough_->setChecked(preset.thorough);

    auto* fields = new QFormLayout;
    fields->setLabelAlignment(Qt::AlignRight);
    fields->addRow(PickText("Begin optimization at step:", "从第几步开始优化:"), beginStep_);
    fields->addRow(PickText("Number of boxes to consider(>=2):", "关注的箱子数(>=2):"), numBoxes_);
    auto* statesText =
        new QLabel(PickText("Maximum states allowed when searching\n(0 stands for "
                            "unlimited, recommended value:\n1,000,000 for every 100M "
                            "memory)",
                            "最大搜索状态数\n(0代表无限，推荐值:每100M内存1000000)"),
                   this);
    statesText->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(modeBox);
    layout->addLayout(fields);
    layout->addWidget(statesText);
    layout->addWidget(maxStates_, 0, Qt::AlignHCenter);
    layout->addWidget(qualityBox);
    layout->addWidget(thorough_);
    auto* buttons = NewButtons("OK", "确定", "Cancel", "取消");
    buttons->setCenterButtons(true);
    layout->addWidget(buttons);
}

// Nothing is written to data_ until the three numbers have passed, so a refused field leaves the
// dialog open and the earlier values whole.
void OptimizeDialog::accept() {
    // The members in their exchange order: boxes, quality, mode, state limit, begin step.
    auto numBoxes = ReadInteger(numBoxes_, 2, 99999);
    // At least two boxes are needed, as the label says: 1 is refused and 2 passes.
    if (!numBoxes) return;
    // Zero is let through because it stands for an unlimited search.
    auto maxStates = ReadInteger(maxStates_, 0, 2147483647);
    if (!maxStates) return;
    auto beginStep = ReadInteger(beginStep_, 0, 2147483647);
    if (!beginStep) return;
    data_.numBoxes = *numBoxes;
    // The radio groups are not checked: a group without a choice stores -1, which happens when the
    // preset matched no button and the user picked none.
    data_.quality = quality_->checkedId();
    data_.mode = mode_->checkedId();
    data_.maxStates = *maxStates;
    data_.beginStep = *beginStep;
    data_.thorough = thorough_->isChecked();
    QDialog::accept();
}

}  // namespace hm
