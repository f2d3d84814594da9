#pragma once
// "Solutions": a level's entries of the solutions library (moves, pushes, kind, origin,
// date), the best by moves first; Load (or a double click) takes the chosen one up.

#include <QDialog>

#include "framework/Dialogs.h"

class QTreeWidget;

namespace hm {

class SolutionsDialog : public QDialog {
    Q_OBJECT
public:
    SolutionsDialog(QWidget* parent, const SolutionsDialogData& data);
    QTreeWidget* List() const { return list_; }
    // The chosen row.
    int Chosen() const;

private:
    QTreeWidget* list_;
};

}  // namespace hm
