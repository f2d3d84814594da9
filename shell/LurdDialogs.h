#pragma once
// The two LURD answer dialogs: one to type or paste an answer, one to show an answer
// read-only for copying.

#include <QPlainTextEdit>

#include "framework/Dialogs.h"
#include "shell/CheckedDialog.h"

namespace hm {

// The answer field: at most LurdInputDialogData::MAX_TEXT characters (typing stops
// there and a longer paste is cut at the limit, as it arrives), Tab moves the focus,
// Enter presses the dialog's default button and Ctrl+Enter starts a new line.
class LurdTextField : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LurdTextField(QWidget* parent);
    qsizetype Length() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void KeepWithinLimit();

    int changeEnd_ = 0;  // where the last change ended
    bool trimming_ = false;
};

class LurdInputDialog : public CheckedDialog {
    Q_OBJECT
public:
    explicit LurdInputDialog(QWidget* parent);
    LurdTextField* TextField() const { return edit_; }
    std::string Text() const;

private:
    LurdTextField* edit_;
};

class LurdViewDialog : public CheckedDialog {
    Q_OBJECT
public:
    LurdViewDialog(QWidget* parent, const LurdViewDialogData& data);
};

}  // namespace hm
