// The edit operations the view invokes for mouse clicks, undo and redo, and the commands
// that only move through the document's state (tools, modes, steps, Set size).

#include <new>

#include "document/Document.h"
#include "document/LevelResize.h"
#include "document/ResultMessages.h"
#include "framework/Dialogs.h"
#include "framework/Language.h"
#include "framework/Services.h"
#include "solver4/ResultCodes.h"

namespace hm {

uint8_t EditCellTable(uint8_t old, uint8_t tool) {
    // Rows: old byte; columns: floor, wall, people, box.
    struct Row {
        uint8_t old, floor, wall, people, box;
    };
    static constexpr Row TABLE[] = {
        {0x00, 0x00, 0x01, 0x10, 0x20}, {0x01, 0x00, 0x00, 0x10, 0x20},
        {0x10, 0x00, 0x01, 0x00, 0x20}, {0x20, 0x00, 0x01, 0x10, 0x00},
        {0x40, 0x40, 0x01, 0x50, 0x60}, {0x60, 0x40, 0x01, 0x50, 0x40},
        {0x50, 0x40, 0x01, 0x40, 0x60},
    };
    for (const Row& row : TABLE) {
        if (row.old != old) continue;
        switch (tool) {
            case TOOL_FLOOR:
                return row.floor;
            case TOOL_WALL:
                return row.wall;
            case TOOL_PEOPLE:
                return row.people;
            case TOOL_BOX:
                return row.box;
            default:
                return 0x00;
        }
    }
    return 0x00;
}

const char* ToolDisplayName(uint8_t tool) {
    switch (tool) {
        case TOOL_WALL:
            return Pick("Current edit tool: Wall", "当前工具: 墙");
        case TOOL_FLOOR:
            return Pick("Current edit tool: Floor", "当前工具: 地板");
        case TOOL_BOX:
            return Pick("Current edit tool: Box", "当前工具: 箱子");
        case TOOL_PEOPLE:
            return Pick("Current edit tool: People", "当前工具: 人");
        case TOOL_DEST_OF_PEOPLE:
            return Pick("Current edit tool: Destinatin of people", "当前工具: 目标人位");
        case TOOL_TRY_PLAY:
            return Pick("Current edit tool: Try play", "当前工具: 试玩");
        default:
            return "";
    }
}

namespace {

bool IsFree(uint8_t cell) {
    return !IsWall(cell) && !HasManOrBox(cell);
}

}  // namespace

void CTolvaneDoc::ApplyTool(int x, int y, bool rightButtonHeld) {
    if (!editMode || !IsInsideLevel(x, y)) return;
    if (playing) {
        // In play mode a click plays the game on its copy; the level stays untouched.
        PlayClick(x, y);
        return;
    }
    // The snapshot (the people destination is not part of it but is restored
    // too when the edit cannot be recorded).
    GBoard snapshot;
    snapshot.CopyFrom(board);
    const int32_t destX = peopleDestX, destY = peopleDestY;
    try {
        // The tool's action.
        if (tool == TOOL_TRY_PLAY) {
            if (!board.HasMan()) return;
            if (rightButtonHeld) {
                if (!TryPlayPush(x, y)) return;
            } else {
                TryPlayWalk(x, y);
            }
        } else if (tool == TOOL_DEST_OF_PEOPLE) {
            if (x == peopleDestX && y == peopleDestY) {
                peopleDestX = peopleDestY = -1;
            } else if (x > 0 && x < BoardWidth - 1 && y > 0 && y < BoardHeight - 1 &&
                       !IsWall(board.At(x, y)) && (board.At(x, y) & CELL_GOAL) == 0) {
                peopleDestX = x;
                peopleDestY = y;
            }
        } else {
            uint8_t cell = EditCellTable(board.At(x, y), tool);
            board.At(x, y) = cell;
            if (cell == CELL_WALL && x == peopleDestX && y == peopleDestY)
                peopleDestX = peopleDestY = -1;
            const bool manSquare = x == board.manX && y == board.manY;
            const bool manNow = (cell & 0x30) == CELL_MAN;
            if (manSquare && !manNow) {
                board.manX = board.manY = -1;
            } else if (!manSquare && manNow) {
                if (board.HasMan()) board.At(board.manX, board.manY) &= CELL_GOAL;
                board.manX = x;
                board.manY = y;
            }
        }
        // Record it.
        CommitEdit(snapshot);
    } catch (const std::bad_alloc&) {
        board.CopyFrom(snapshot);
        peopleDestX = destX;
        peopleDestY = destY;
        ShowResultMessage(RESULT_OUT_OF_MEMORY);
    }
}

bool CTolvaneDoc::TryPlayWalk(int x, int y) {
    if (!board.HasMan() || !IsInsideLevel(x, y)) return false;
    GBoard region;
    region.CopyFrom(board);
    region.Normalize();
    if ((region.At(x, y) & CELL_MAN) == 0) return false;
    board.At(board.manX, board.manY) &= static_cast<uint8_t>(~CELL_MAN);
    board.manX = x;
    board.manY = y;
    board.At(x, y) |= CELL_MAN;
    return true;
}

bool CTolvaneDoc::TryPlayPush(int x, int y) {
    if (!board.HasMan() || !IsInsideLevel(x, y)) return false;
    const int mx = board.manX, my = board.manY;
    // The clicked square must be free.
    if (!IsFree(board.At(x, y))) return false;
    // The direction from the man towards the click, along his row or column.
    int dx = 0, dy = 0;
    if (x == mx && y < my)
        dy = -1;
    else if (x == mx && y > my)
        dy = 1;
    else if (y == my && x < mx)
        dx = -1;
    else if (y == my && x > mx)
        dx = 1;
    else
        return false;
    // A box right next to the man, free squares from beyond it to the click.
    const int boxX = mx + dx, boxY = my + dy;
    if (!IsPlainBox(board.At(boxX, boxY))) return false;
    for (int sx = boxX + dx, sy = boxY + dy;; sx += dx, sy += dy) {
        if (!IsFree(board.At(sx, sy))) return false;
        if (sx == x && sy == y) break;
    }
    // Move the box to the click and the man to the square before it.
    board.At(boxX, boxY) &= static_cast<uint8_t>(~CELL_BOX);
    board.At(x, y) |= CELL_BOX;
    board.At(mx, my) &= static_cast<uint8_t>(~CELL_MAN);
    board.manX = x - dx;
    board.manY = y - dy;
    board.At(board.manX, board.manY) |= CELL_MAN;
    return true;
}

void CTolvaneDoc::ToggleGoal(int x, int y) {
    if (!editMode || playing || !IsInsideLevel(x, y) || tool == TOOL_TRY_PLAY) return;
    uint8_t cell = board.At(x, y);
    if (IsWall(cell)) return;
    GBoard snapshot;
    snapshot.CopyFrom(board);
    const int32_t destX = peopleDestX, destY = peopleDestY;
    try {
        board.At(x, y) = static_cast<uint8_t>(cell ^ CELL_GOAL);
        if ((cell & CELL_GOAL) == 0 && x == peopleDestX && y == peopleDestY)
            peopleDestX = peopleDestY = -1;
        CommitEdit(snapshot);  // the board always changed: a new history entry
    } catch (const std::bad_alloc&) {
        board.CopyFrom(snapshot);
        peopleDestX = destX;
        peopleDestY = destY;
        ShowResultMessage(RESULT_OUT_OF_MEMORY);
    }
}

void CTolvaneDoc::CommitEdit(const GBoard& snapshot) {
    if (!board.Equals(snapshot)) {
        const HistoryFrame& frame = frames_[static_cast<size_t>(historyIndex)];
        RecordHistory(frame.originX, frame.originY);
    }
    modified_ = true;
    Redraw();
}

void CTolvaneDoc::RecordHistory(int originX, int originY) {
    // Every redo state is dropped. Reusing the first redo slot, when there is one, means
    // no allocation; otherwise the append may throw before anything changed.
    const int next = historyIndex + 1;
    frames_.reserve(static_cast<size_t>(next) + 1);
    if (next < history.GetSize()) {
        history.SetAt(next, board);
        history.SetSize(next + 1);
    } else {
        history.Add(board);
    }
    frames_.resize(static_cast<size_t>(next));
    frames_.push_back(HistoryFrame{BoardWidth, BoardHeight, originX, originY});
    historyIndex = next;
}

void CTolvaneDoc::ShowHistoryEntry(int index) {
    const HistoryFrame& from = frames_[static_cast<size_t>(historyIndex)];
    const HistoryFrame& to = frames_[static_cast<size_t>(index)];
    BoardWidth = to.width;
    BoardHeight = to.height;
    historyIndex = index;
    board.CopyFrom(history.GetAt(index));
    if (HasPeopleDestination() && (from.originX != to.originX || from.originY != to.originY ||
                                   from.width != to.width || from.height != to.height)) {
        peopleDestX += from.originX - to.originX;
        peopleDestY += from.originY - to.originY;
        if (!PeopleDestinationUsable()) peopleDestX = peopleDestY = -1;
    }
}

void CTolvaneDoc::OnUndo() {
    if (playing) {
        play.Undo();  // one step of the game; the level's history is left alone
        if (play.Moves() < deadWarnedAt_) deadWarnedAt_ = -1;  // the dead push is taken back
        return;
    }
    if (historyIndex <= 0) return;
    ShowHistoryEntry(historyIndex - 1);
}

void CTolvaneDoc::OnRedo() {
    if (playing) {
        const bool solvedBefore = play.IsSolved();
        play.Redo();
        AfterPlayStep(solvedBefore);
        return;
    }
    if (historyIndex + 1 >= history.GetSize()) return;
    ShowHistoryEntry(historyIndex + 1);
}

void CTolvaneDoc::OnEditMode() {
    editMode = true;
}
// Stepping state by state leaves any move-by-move position between two states.
void CTolvaneDoc::OnFirst() {
    step = 0;
    extraMoves_ = 0;
}
void CTolvaneDoc::OnPrevious() {
    if (step > 0) --step;
    extraMoves_ = 0;
}
void CTolvaneDoc::OnNext() {
    if (step + 1 < answer.GetSize()) ++step;
    extraMoves_ = 0;
}
void CTolvaneDoc::OnLast() {
    step = answer.GetSize() - 1;
    extraMoves_ = 0;
}

void CTolvaneDoc::OnSetSize() {
    if (!SaveModified()) return;
    SizeDialogData data;
    data.width = BoardWidth;
    data.height = BoardHeight;
    if (!Framework().RunSizeDialog(data)) return;
    // The dialog refuses values outside 3 to 60; checked again so that no service can
    // hand the level a size the grid cannot hold.
    if (Validate(data)) return;
    BoardWidth = data.width;
    BoardHeight = data.height;
    OnNewDocument();
    ForgetCollection();
}

void CTolvaneDoc::OnResize() {
    if (!editMode || playing) return;
    ResizeDialogData data;
    data.width = BoardWidth;
    data.height = BoardHeight;
    if (!Framework().RunResizeDialog(data)) return;
    if (Validate(data)) return;
    if (data.width == BoardWidth && data.height == BoardHeight) return;
    const int oldWidth = BoardWidth, oldHeight = BoardHeight;
    const ResizeShift shift = ResizeShiftFor(oldWidth, oldHeight, data);
    const GBoard resized = ResizedBoard(board, oldWidth, oldHeight, data.width, data.height, shift);
    const GBoard before = board;
    const HistoryFrame frame = frames_[static_cast<size_t>(historyIndex)];
    try {
        BoardWidth = data.width;
        BoardHeight = data.height;
        board = resized;
        RecordHistory(frame.originX - shift.dx, frame.originY - shift.dy);
    } catch (const std::bad_alloc&) {
        BoardWidth = oldWidth;
        BoardHeight = oldHeight;
        board = before;
        throw;  // reported by the command
    }
    if (HasPeopleDestination()) {
        peopleDestX += shift.dx;
        peopleDestY += shift.dy;
        if (!PeopleDestinationUsable()) peopleDestX = peopleDestY = -1;
    }
    modified_ = true;
}

}  // namespace hm
