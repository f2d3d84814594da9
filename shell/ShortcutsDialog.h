#pragma once
// Help → Keyboard shortcuts: every key of the main window with the command it runs, in
// the current language, and the keys of play mode and the mouse.

#include <QDialog>

class QTreeWidget;

namespace hm {

class ShortcutsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ShortcutsDialog(QWidget* parent);
    QTreeWidget* List() const { return list_; }

private:
    QTreeWidget* list_;
};

}  // namespace hm
