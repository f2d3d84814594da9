#include "shell/LurdDialogs.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QTextBlock>
#include <QVBoxLayout>

#include "framework/Language.h"

namespace hm {

LurdTextField::LurdTextField(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { changeEnd_ = position + added; });
    connect(this, &QPlainTextEdit::textChanged, this, &LurdTextField::KeepWithinLimit);
}

qsizetype LurdTextField::Length() const {
    return document()->characterCount() - 1;  // without the closing paragraph mark
}

void LurdTextField::KeepWithinLimit() {
    const qsizetype excess = Length() - static_cast<qsizetype>(LurdInputDialogData::MAX_TEXT);
    if (excess <= 0 || trimming_) return;
    // What did not fit is the end of what just arrived.
    trimming_ = true;
    QTextCursor cursor(document());
    const int end = std::min(changeEnd_, static_cast<int>(Length()));
    cursor.setPosition(end - static_cast<int>(excess));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    trimming_ = false;
}

void LurdTextField::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !event->modifiers().testFlag(Qt::ControlModifier)) {
        event->ignore();  // the dialog presses its default button
        return;
    }
    if (enter) {
        insertPlainText(QStringLiteral("\n"));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

LurdInputDialog::LurdInputDialog(QWidget* parent) : CheckedDialog(parent) {
    setWindowTitle(
        QString::fromUtf8(Pick("Please input LRUD format answer", "请输入LrUd格式的解答")));
    edit_ = new LurdTextField(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
    layout->addWidget(NewButtons("OK", "确定", "CANCEL", "取消"));
    resize(IsChinese() ? 420 : 340, IsChinese() ? 400 : 320);
    edit_->setFocus();
}

std::string LurdInputDialog::Text() const {
    return edit_->toPlainText().toStdString();
}

LurdViewDialog::LurdViewDialog(QWidget* parent, const LurdViewDialogData& data)
    : CheckedDialog(parent) {
    setWindowTitle(QString::fromUtf8(Pick("LRUD format answer", "LrUd格式的解答")));
    auto* edit = new QPlainTextEdit(QString::fromStdString(data.text), this);
    edit->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit);
    auto* buttons = NewButtons("OK", "确定", nullptr, nullptr);
    buttons->setCenterButtons(true);
    layout->addWidget(buttons);
    resize(IsChinese() ? 420 : 340, IsChinese() ? 400 : 320);
}

}  // namespace hm
