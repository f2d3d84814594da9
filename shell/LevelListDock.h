#pragma once
// The level list: a dock with the number, a small picture and the title of every level
// of the collection the document holds, and the fewest moves and pushes of its solutions
// in the library. Double click or Enter on a row makes that level the document's level;
// the row of the current level is selected.

#include <QDockWidget>

#include "shell/Skin.h"

class QTreeWidget;

namespace hm {

class CTolvaneDoc;

class LevelListDock : public QDockWidget {
    Q_OBJECT
public:
    LevelListDock(CTolvaneDoc& doc, QWidget* parent = nullptr);

    // Follows the document: fills the list again when the collection changed (showing
    // the dock for a collection of two or more levels, hiding it otherwise) and selects
    // the current level.
    void DocumentChanged();
    QTreeWidget* List() const { return list_; }
    // The pictures of the levels follow the board's skin.
    void SetSkin(Skin skin);
    static constexpr int PICTURE_SIZE = 48;

signals:
    // A level (from 0) was chosen.
    void LevelChosen(int index);

private:
    CTolvaneDoc& doc_;
    QTreeWidget* list_;
    int generation_ = -1;
    Skin skin_ = Skin::CLASSIC;
    int libraryGeneration_ = -1;
};

}  // namespace hm
