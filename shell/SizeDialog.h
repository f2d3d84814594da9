#pragma once
// The level size dialog: width and height, each 3 to 60.

#include "framework/Dialogs.h"
#include "shell/CheckedDialog.h"

namespace hm {

class SizeDialog : public CheckedDialog {
    Q_OBJECT
public:
    SizeDialog(QWidget* parent, const SizeDialogData& preset);
    const SizeDialogData& Data() const { return data_; }
    QLineEdit* WidthField() const { return width_; }
    QLineEdit* HeightField() const { return height_; }
    void accept() override;

private:
    SizeDialogData data_;
    QLineEdit* width_;
    QLineEdit* height_;
};

}  // namespace hm
