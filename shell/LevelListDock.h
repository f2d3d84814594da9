#pragma once
// The level list: a dock with the number, a small picture and the title of every level
// of the collection the document holds, and the fewest moves and pushes of its solutions
// in the library. Double click or Enter on a row makes that level the document's level;
// the row of the current level is selected. Pictures and figures are worked out for the
// rows in view (and a few around them) as they come into view, so that a collection of
// a hundred thousand levels costs no picture per level.

#include <QDockWidget>
#include <QIcon>
#include <vector>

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
    // How many rows from the first one in view get their picture and figures.
    static constexpr int ROWS_DRAWN = 64;

signals:
    // A level (from 0) was chosen.
    void LevelChosen(int index);

private:
    // Draws the pictures and reads the figures of the rows in view that lack them.
    void FillRowsInView();

    CTolvaneDoc& doc_;
    QTreeWidget* list_;
    int generation_ = -1;
    Skin skin_ = Skin::CLASSIC;
    int libraryGeneration_ = -1;
    QIcon blank_;                         // a row's picture until it is drawn
    std::vector<bool> pictured_;          // per row: its picture is drawn
    std::vector<int> figuresGeneration_;  // per row: the library generation of its figures
};

}  // namespace hm
