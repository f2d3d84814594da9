#include "shell/CheckedDialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "framework/Dialogs.h"
#include "framework/Language.h"
#include "shell/MessageBoxes.h"

namespace hm {

CheckedDialog::CheckedDialog(QWidget* parent) : QDialog(parent) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

QLineEdit* CheckedDialog::NewIntegerField(QWidget* parent, bool digitsOnly) {
    auto* field = new QLineEdit(parent);
    if (digitsOnly)
        field->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), field));
    return field;
}

void CheckedDialog::SetInteger(QLineEdit* field, long long value) {
    field->setText(QString::number(value));
}

QDialogButtonBox* CheckedDialog::NewButtons(const char* okEnglish, const char* okChinese,
                                            const char* cancelEnglish, const char* cancelChinese) {
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QString::fromUtf8(Pick(okEnglish, okChinese)),
                                         QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    if (cancelEnglish != nullptr)
        buttons->addButton(QString::fromUtf8(Pick(cancelEnglish, cancelChinese)),
                           QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    return buttons;
}

std::optional<int> CheckedDialog::ReadInteger(QLineEdit* field, long long low, long long high) {
    bool ok = false;
    const long long value = field->text().trimmed().toLongLong(&ok);
    if (!ok) {
        Refuse(QString::fromUtf8(Pick("Please enter an integer.", "请输入一个整数。")), field);
        return std::nullopt;
    }
    if (auto refusal = CheckRange(value, low, high)) {
        Refuse(QString::fromStdString(*refusal), field);
        return std::nullopt;
    }
    return static_cast<int>(value);
}

void CheckedDialog::Refuse(const QString& message, QWidget* field) {
    if (reporter_)
        reporter_(message);
    else
        ShowOkBox(this, message);
    field->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
}

}  // namespace hm
