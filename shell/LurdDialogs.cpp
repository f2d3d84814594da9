#include "shell/LurdDialogs.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "framework/Language.h"

namespace hm {

LurdInputDialog::LurdInputDialog(QWidget* parent) : CheckedDialog(parent) {
    setWindowTitle(
        QString::fromUtf8(Pick("Please input LRUD format answer", "请输入LrUd格式的解答")));
    edit_ = new QPlainTextEdit(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
    layout->addWidget(NewButtons("OK", "确定", "CANCEL", "取消"));
    resize(IsChinese() ? 420 : 340, IsChinese() ? 400 : 320);
}

std::string LurdInputDialog::Text() const {
    QString text = edit_->toPlainText();
    if (text.size() > static_cast<qsizetype>(LurdInputDialogData::MAX_TEXT))
        text.truncate(LurdInputDialogData::MAX_TEXT);
    return text.toStdString();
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
