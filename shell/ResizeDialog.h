#pragma once
// The Resize dialog: the new width and height (3 to 60 each) and the sides at which
// columns and rows are added or cut.

#include "framework/Dialogs.h"
#include "shell/CheckedDialog.h"

class QComboBox;

namespace hm {

class ResizeDialog : public CheckedDialog {
    Q_OBJECT
public:
    ResizeDialog(QWidget* parent, const ResizeDialogData& preset);
    const ResizeDialogData& Data() const { return data_; }
    QLineEdit* WidthField() const { return width_; }
    QLineEdit* HeightField() const { return height_; }
    QComboBox* ColumnsSide() const { return columns_; }
    QComboBox* RowsSide() const { return rows_; }
    void accept() override;

private:
    ResizeDialogData data_;
    QLineEdit* width_;
    QLineEdit* height_;
    QComboBox* columns_;
    QComboBox* rows_;
};

}  // namespace hm
