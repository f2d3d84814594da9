#include "shell/ResizeDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

#include "shell/PickText.h"

namespace hm {

namespace {

// The sides in the order of ResizeSide: end, start, both.
QComboBox* NewSideBox(QWidget* parent, const QStringList& sides, ResizeSide preset) {
    auto* box = new QComboBox(parent);
    box->addItems(sides);
    box->setCurrentIndex(static_cast<int>(preset));
    return box;
}

}  // namespace

ResizeDialog::ResizeDialog(QWidget* parent, const ResizeDialogData& preset)
    : CheckedDialog(parent), data_(preset) {
    setWindowTitle(PickText("Resize", "调整大小"));
    width_ = NewIntegerField(this, true);
    height_ = NewIntegerField(this, true);
    SetInteger(width_, preset.width);
    SetInteger(height_, preset.height);
    columns_ = NewSideBox(
        this, {PickText("Right", "右侧"), PickText("Left", "左侧"), PickText("Both sides", "两侧")},
        preset.columns);
    rows_ = NewSideBox(
        this, {PickText("Bottom", "下方"), PickText("Top", "上方"), PickText("Both sides", "两侧")},
        preset.rows);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(PickText("Width:", "横向：")), 0, 0);
    layout->addWidget(width_, 0, 1);
    layout->addWidget(new QLabel(PickText("Columns added or cut at:", "增减列的位置：")), 0, 2);
    layout->addWidget(columns_, 0, 3);
    layout->addWidget(new QLabel(PickText("Height:", "纵向：")), 1, 0);
    layout->addWidget(height_, 1, 1);
    layout->addWidget(new QLabel(PickText("Rows added or cut at:", "增减行的位置：")), 1, 2);
    layout->addWidget(rows_, 1, 3);
    layout->addWidget(NewButtons("OK", "确定", "Cancel", "取消"), 2, 0, 1, 4);
}

void ResizeDialog::accept() {
    auto width = ReadInteger(width_, 3, 60);
    if (!width) return;
    auto height = ReadInteger(height_, 3, 60);
    if (!height) return;
    data_.width = *width;
    data_.height = *height;
    data_.columns = static_cast<ResizeSide>(columns_->currentIndex());
    data_.rows = static_cast<ResizeSide>(rows_->currentIndex());
    QDialog::accept();
}

}  // namespace hm
