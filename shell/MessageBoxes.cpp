#include "shell/MessageBoxes.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

#include "shell/PickText.h"

namespace hm {

namespace {

// Room beside the title for the window manager's buttons and margins.
constexpr int TITLE_BAR_EXTRA = 220;

void Prepare(QMessageBox& box, const QString& text, QMessageBox::Icon icon) {
    const QString title = QStringLiteral("Haulmark");
    box.setWindowTitle(title);
    box.setText(text);
    box.setIcon(icon);
    // A box sizes itself to its text, and a short message (most Chinese ones) leaves too
    // little room for the title, which the title bar then elides. A spacer across the
    // box keeps it wide enough.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int width = box.fontMetrics().horizontalAdvance(title) + TITLE_BAR_EXTRA;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

}  // namespace

void ShowOkBox(QWidget* parent, const QString& text) {
    // The program's own messages show no icon; the framework's save prompt warns.
    QMessageBox box(parent);
    Prepare(box, text, QMessageBox::NoIcon);
    box.addButton(PickText("OK", "确定"), QMessageBox::AcceptRole);
    box.exec();
}

bool ShowYesNoBox(QWidget* parent, const QString& text) {
    QMessageBox box(parent);
    Prepare(box, text, QMessageBox::NoIcon);
    QPushButton* yes = box.addButton(PickText("&Yes", "是(&Y)"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(PickText("&No", "否(&N)"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

SaveChoice ShowSaveChangesBox(QWidget* parent, const QString& documentTitle) {
    QMessageBox box(parent);
    Prepare(box, PickText("Save changes to %1?", "是否保存对 %1 的更改?").arg(documentTitle),
            QMessageBox::Warning);
    QPushButton* yes = box.addButton(PickText("&Yes", "是(&Y)"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(PickText("&No", "否(&N)"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(PickText("Cancel", "取消"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes) return SaveChoice::YES;
    if (box.clickedButton() == no) return SaveChoice::NO;
    return SaveChoice::CANCEL;
}

}  // namespace hm
