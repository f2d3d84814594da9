#include "document/Document.h"

#include <new>

#include "document/Files.h"
#include "document/ResultMessages.h"
#include "framework/Archive.h"
#include "framework/Language.h"
#include "framework/Services.h"
#include "solver4/ResultCodes.h"

namespace hm {

CTolvaneDoc::CTolvaneDoc() {
    // Makes the one slot that ResetHistory relies on, so that its memory is taken here.
    history.SetSize(1);
    OnNewDocument();
    title_ = Pick("Untitled", "无标题");
}

const GBoard& CTolvaneDoc::ShownBoard() const {
    if (!editMode && step >= 0 && step < answer.GetSize())
        return BetweenStates() ? movedBoard_ : answer.GetAt(step);
    if (playing) return play.Position();
    return board;
}

void CTolvaneDoc::Redraw() {
    Framework().RedrawAllViews();
}

void CTolvaneDoc::ResetHistory() {
    // The history always holds at least one board, so this never allocates.
    history.SetSize(1);
    history.SetAt(0, board);
    historyIndex = 0;
    frames_.assign(1, HistoryFrame{BoardWidth, BoardHeight, 0, 0});
}

void CTolvaneDoc::OnNewDocument() {
    pathName_.clear();
    modified_ = false;
    tool = TOOL_WALL;
    editMode = true;
    playing = false;
    board.InitBorder();
    peopleDestX = peopleDestY = -1;
    ResetHistory();
}

void CTolvaneDoc::ForgetCollection() {
    // A new level belongs to no collection: the list of the one that was open goes.
    collection.levels.clear();
    collection.fileTitle.clear();
    collection.current = -1;
    ++collection.generation;
}

void CTolvaneDoc::InstallAnswer(BoardArray newAnswer) {
    answer = std::move(newAnswer);
    // The solvers put the man on a square of their choosing within his region; the
    // answer keeps the level's own start square instead.
    GBoard& first = answer.GetAt(0);
    if (board.HasMan() && (first.At(board.manX, board.manY) & 0x30) == CELL_MAN) {
        first.manX = board.manX;
        first.manY = board.manY;
    }
    step = 0;
    editMode = false;
    playing = false;
    extraMoves_ = 0;
    // An answer that puts every box on a goal solves the collection's level.
    if (AllBoxesOnGoals(answer.Last())) MarkLevelSolved();
    try {
        moves_.Build(answer, first.manX, first.manY);
    } catch (const std::bad_alloc&) {
        moves_.Clear();  // the answer still plays state by state
    }
    Redraw();
}

void CTolvaneDoc::Serialize(CArchive& archive) {
    if (archive.IsStoring()) {
        WriteNativeDocument(archive, peopleDestX, peopleDestY, board);
        return;
    }
    // Everything is read into temporary storage first; a refused file throws before
    // anything of the document changes.
    NativeDocument read = ReadNativeDocument(archive);
    BoardWidth = read.width;
    BoardHeight = read.height;
    peopleDestX = read.peopleDestX;
    peopleDestY = read.peopleDestY;
    board.CopyFrom(read.board);
    editMode = true;
    playing = false;
    ResetHistory();
}

}  // namespace hm
