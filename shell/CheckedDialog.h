#pragma once
// The common ground of the modal dialogs: the language-dependent OK and Cancel buttons,
// integer fields, and the check on OK that keeps the dialog open, names the allowed range
// and puts the focus on the offending field when a value is refused.

#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <functional>
#include <optional>

class QDialogButtonBox;

namespace hm {

class CheckedDialog : public QDialog {
    Q_OBJECT
public:
    explicit CheckedDialog(QWidget* parent);

    // Where a refusal is shown; a message box unless replaced (tests record it).
    void SetRefusalReporter(std::function<void(const QString&)> reporter) {
        reporter_ = std::move(reporter);
    }

    // An integer field; digitsOnly limits typing to digits as a number-style field does.
    static QLineEdit* NewIntegerField(QWidget* parent, bool digitsOnly);
    static void SetInteger(QLineEdit* field, long long value);

protected:
    // The OK and Cancel buttons with the captions of the current language.
    QDialogButtonBox* NewButtons(const char* okEnglish, const char* okChinese,
                                 const char* cancelEnglish, const char* cancelChinese);
    // Reads an integer field within [low, high]; on refusal reports it, focuses the field
    // and returns nothing.
    std::optional<int> ReadInteger(QLineEdit* field, long long low, long long high);
    void Refuse(const QString& message, QWidget* field);

private:
    std::function<void(const QString&)> reporter_;
};

}  // namespace hm
