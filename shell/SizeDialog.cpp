/*
 * Lets the user edit a width and a height that start from preset values. Input is checked in
 * accept(), and Data() returns the preset until both numbers have passed.
 */
#include "shell/SizeDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

#include "framework/Language.h"

namespace hm {

SizeDialog::SizeDialog(QWidget* parent, const SizeDialogData& preset)
    : CheckedDialog(parent), data_(preset) {
    setWindowTitle(QString::fromUtf8(Pick("Size", "设置游戏区大小")));
    width_ = NewIntegerField(this, true);
    height_ = NewIntegerField(this, true);
    SetInteger(width_, preset.width);
    SetInteger(height_, preset.height);
    auto* buttons = NewButtons("OK", "确定", "Cancel", "取消");
    buttons->setOrientation(Qt::Vertical);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8(Pick("Width:", "横向："))), 0, 0);
    layout->addWidget(width_, 0, 1);
    layout->addWidget(new QLabel(QString::fromUtf8(Pick("Height:", "纵向："))), 1, 0);
    layout->addWidget(height_, 1, 1);
    // The buttons fill the third column across both rows.
    layout->addWidget(buttons, 0, 2, 2, 1);
}

void SizeDialog::accept() {
    // Height is exchanged before width, so a refused height is reported first.
    auto height = ReadInteger(height_, 3, 60);
    if (!height) return;
    auto width = ReadInteger(width_, 3, 60);
    if (!width) return;
    // Nothing is stored until both values are in range: a height of 10 with a width of 2 leaves
    // data_ unchanged and the dialog open.
    data_.height = *height;
    data_.width = *width;
    QDialog::accept();
}

}  // namespace hm
