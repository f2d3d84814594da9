#pragma once
// The two LURD answer dialogs: one to type or paste an answer, one to show an answer
// read-only for copying.

#include <QPlainTextEdit>

#include "framework/Dialogs.h"
#include "shell/CheckedDialog.h"

namespace hm {

class LurdInputDialog : public CheckedDialog {
    Q_OBJECT
public:
    explicit LurdInputDialog(QWidget* parent);
    QPlainTextEdit* TextField() const { return edit_; }
    // The text as entered, cut at the field's limit of LurdInputDialogData::MAX_TEXT.
    std::string Text() const;

private:
    QPlainTextEdit* edit_;
};

class LurdViewDialog : public CheckedDialog {
    Q_OBJECT
public:
    LurdViewDialog(QWidget* parent, const LurdViewDialogData& data);
};

}  // namespace hm
