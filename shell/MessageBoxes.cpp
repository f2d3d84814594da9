/*
 * Builds the modal message boxes: a plain notice, a yes/no question and the save prompt. Each box
 * lives on the stack, is set up by Prepare, gets its own translated buttons and blocks in exec
 * until it is answered. The answer is found by comparing the clicked button with the pointers kept
 * from addButton.
 */
#include "shell/MessageBoxes.h"

#include <QMessageBox>
#include <QPushButton>

#include "framework/Language.h"

namespace hm {

namespace {

// Picks the language when the box is built, so each new box follows the current setting.
QString Text(const char* english, const char* chinese) {
    return QString::fromUtf8(Pick(english, chinese));
}

void Prepare(QMessageBox& box, const QString& text, QMessageBox::Icon icon) {
    box.setWindowTitle(QStringLiteral("Haulmark"));
    box.setText(text);
    box.setIcon(icon);
}

}  // namespace

void ShowOkBox(QWidget* parent, const QString& text) {
    // The program's own messages show no icon; the framework's save prompt warns.
    QMessageBox box(parent);
    Prepare(box, text, QMessageBox::NoIcon);
    // As the only button, it is also what Escape stands for.
    box.addButton(Text("OK", "确定"), QMessageBox::AcceptRole);
    box.exec();
}

bool ShowYesNoBox(QWidget* parent, const QString& text) {
    QMessageBox box(parent);
    Prepare(box, text, QMessageBox::NoIcon);
    QPushButton* yes = box.addButton(Text("&Yes", "是(&Y)"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(Text("&No", "否(&N)"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    // Escape or closing the box counts as No, while Enter on the default button means Yes.
    box.setEscapeButton(no);
    box.exec();
    // With custom buttons the value of exec is not a standard answer, so the clicked button is
    // compared instead.
    return box.clickedButton() == yes;
}

SaveChoice ShowSaveChangesBox(QWidget* parent, const QString& documentTitle) {
    QMessageBox box(parent);
    Prepare(box, Text("Save changes to %1?", "是否保存对 %1 的更改?").arg(documentTitle),
            QMessageBox::Warning);
    QPushButton* yes = box.addButton(Text("&Yes", "是(&Y)"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(Text("&No", "否(&N)"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(Text("Cancel", "取消"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    // Dismissing the prompt must not be taken as No, which would let the caller go on without
    // saving.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes) return SaveChoice::YES;
    if (box.clickedButton() == no) return SaveChoice::NO;
    // Whatever is neither Yes nor No ends as CANCEL, so an unclear answer gives the cautious
    // result.
    return SaveChoice::CANCEL;
}

}  // namespace hm
