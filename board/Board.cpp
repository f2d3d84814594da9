/*
 * Holds the process-wide level size and the operations that fill, copy, compare, flood and store a
 * board within it. CopyFrom and the comparisons use the size current at the call, so both boards
 * must belong to it. Normalize wipes old man marks and hands over to FloodMan to mark the walkable
 * region; TakeManFromCells goes the other way and leaves a single mark.
 */
#include "board/Board.h"

#include <cstring>

#include "framework/Archive.h"

namespace hm {

int BoardWidth = INITIAL_BOARD_WIDTH;
int BoardHeight = INITIAL_BOARD_HEIGHT;

void ResetBoardSize() {
    BoardWidth = INITIAL_BOARD_WIDTH;
    BoardHeight = INITIAL_BOARD_HEIGHT;
}

// A goal bit may join a man (0x50) or a box (0x60), but man with box (0x30) or wall with goal
// (0x41) is not accepted.
bool IsKnownCell(uint8_t cell) {
    switch (cell) {
        case 0x00:
        case 0x01:
        case 0x10:
        case 0x20:
        case 0x40:
        case 0x50:
        case 0x60:
            return true;
        default:
            return false;
    }
}

void GBoard::InitBorder() {
    for (int y = 0; y < BoardHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x) {
            bool border = y == 0 || y == BoardHeight - 1 || x == 0 || x == BoardWidth - 1;
            cells[y][x] = border ? CELL_WALL : CELL_FLOOR;
        }
    manX = manY = -1;
}

void GBoard::CopyFrom(const GBoard& source) {
    for (int y = 0; y < BoardHeight; ++y)
        std::memcpy(cells[y], source.cells[y], static_cast<size_t>(BoardWidth));
    manX = source.manX;
    manY = source.manY;
}

bool GBoard::Equals(const GBoard& other) const {
    if (manX != other.manX || manY != other.manY) return false;
    for (int y = 0; y < BoardHeight; ++y)
        if (std::memcmp(cells[y], other.cells[y], static_cast<size_t>(BoardWidth)) != 0)
            return false;
    return true;
}

void GBoard::Normalize() {
    // Old man marks go first, because FloodMan stops at marked squares and stale ones would cut
    // its region short. The mask keeps the goal: 0x50 becomes 0x40 and 0x10 becomes 0x00.
    for (int y = 0; y < BoardHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x)
            if ((cells[y][x] & 0x30) == CELL_MAN) cells[y][x] &= CELL_GOAL;
    FloodMan(manX, manY);
}

void GBoard::FloodMan(int x, int y) {
    // Each square is marked when pushed, so the stack never holds more than all squares.
    int16_t stack[MAX_SQUARES];
    int top = 0;
    cells[y][x] |= CELL_MAN;
    // Squares are numbered by MAX_SIZE and not by the level width, to match the split below; the
    // highest number, 59 * 60 + 59 = 3599, fits int16_t.
    stack[top++] = static_cast<int16_t>(y * MAX_SIZE + x);
    static constexpr int DX[4] = {-1, 1, 0, 0};
    static constexpr int DY[4] = {0, 0, -1, 1};
    while (top > 0) {
        int square = stack[--top];
        int cx = square % MAX_SIZE;
        int cy = square / MAX_SIZE;
        for (int d = 0; d < 4; ++d) {
            int nx = cx + DX[d];
            int ny = cy + DY[d];
            if (!IsInsideLevel(nx, ny)) continue;
            uint8_t& cell = cells[ny][nx];
            if ((cell & 0x0F) == CELL_WALL || (cell & (CELL_MAN | CELL_BOX)) != 0) continue;
            cell |= CELL_MAN;
            stack[top++] = static_cast<int16_t>(ny * MAX_SIZE + nx);
        }
    }
}

void GBoard::Serialize(CArchive& archive) {
    if (archive.IsStoring()) {
        archive.WriteInt32(BoardHeight);
        archive.WriteInt32(BoardWidth);
        for (int y = 0; y < BoardHeight; ++y)
            archive.WriteBytes(cells[y], static_cast<size_t>(BoardWidth));
        archive.WriteInt32(manX);
        archive.WriteInt32(manY);
        return;
    }
    int32_t height = archive.ReadInt32();
    int32_t width = archive.ReadInt32();
    if (height < 1 || height > MAX_SIZE || width < 1 || width > MAX_SIZE)
        CArchive::Refuse("level size outside 1 to 60");
    // The record is gathered here because a refusal can still come at a later row or at the man
    // square; the board and the shared size are written only after the last check.
    uint8_t rows[MAX_SIZE][MAX_SIZE];
    for (int y = 0; y < height; ++y) {
        archive.ReadBytes(rows[y], static_cast<size_t>(width));
        for (int x = 0; x < width; ++x)
            if (!IsKnownCell(rows[y][x])) CArchive::Refuse("unknown square value");
    }
    int32_t x = archive.ReadInt32();
    int32_t y = archive.ReadInt32();
    // Both coordinates must be -1 together: (-1, 4) is neither "no man" nor inside, so it is
    // refused.
    bool noMan = x == -1 && y == -1;
    bool inside = x >= 0 && x < width && y >= 0 && y < height;
    if (!noMan && !inside) CArchive::Refuse("man square outside the level");

    BoardHeight = height;
    BoardWidth = width;
    for (int row = 0; row < height; ++row)
        std::memcpy(cells[row], rows[row], static_cast<size_t>(width));
    manX = x;
    manY = y;
}

void TakeManFromCells(GBoard& board) {
    board.manX = board.manY = -1;
    for (int y = 0; y < BoardHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x)
            if ((board.cells[y][x] & 0x30) == CELL_MAN) {
                // Each candidate loses its mark, so with men at (2,1) and (5,3) only (5,3) gets
                // the bit back after the loop.
                board.cells[y][x] &= CELL_GOAL;
                board.manX = x;
                board.manY = y;
            }
    if (board.HasMan()) board.cells[board.manY][board.manX] |= CELL_MAN;
}

MovedBox FindMovedBox(const GBoard& earlier, const GBoard& later) {
    MovedBox moved;
    for (int y = 0; y < BoardHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x) {
            bool before = (earlier.cells[y][x] & CELL_BOX) != 0;
            bool after = (later.cells[y][x] & CELL_BOX) != 0;
            if (before && !after) {
                moved.sx = x;
                moved.sy = y;
                ++moved.sources;
            } else if (!before && after) {
                moved.tx = x;
                moved.ty = y;
                ++moved.targets;
            }
        }
    return moved;
}

BoxDifference FindBoxDifference(const GBoard& a, const GBoard& b) {
    BoxDifference diff;
    bool first = true;
    for (int y = 0; y < BoardHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x) {
            int ca = a.cells[y][x] & 0x30;
            int cb = b.cells[y][x] & 0x30;
            // The goal bit is masked off, and a man against bare floor is passed over because
            // neither side is a box. A box at (3,2) in one board and at (4,2) in the other yields
            // those two squares in row order, whichever board is passed first.
            if (ca == cb || (ca != CELL_BOX && cb != CELL_BOX)) continue;
            if (first) {
                diff.x1 = x;
                diff.y1 = y;
                first = false;
            } else {
                diff.x2 = x;
                diff.y2 = y;
            }
        }
    return diff;
}

}  // namespace hm
