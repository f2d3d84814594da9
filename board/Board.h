#pragma once
// One position of a level: what lies on every square and where the man stands.
//
// The grid always has the full 60 x 60 size; only the rectangle of BoardHeight rows
// by BoardWidth columns (the inside of the level) carries meaning, and no operation
// reads, copies or compares squares outside it. The level size is process-wide and
// shared by every board.
//
// Two forms: editing form has CELL_MAN on the man's square only (or nowhere when there
// is no man); man-region form has CELL_MAN on every square the man can walk to.

#include <cstdint>

namespace hm {

class CArchive;

constexpr int MAX_SIZE = 60;
constexpr int MAX_SQUARES = MAX_SIZE * MAX_SIZE;

constexpr uint8_t CELL_FLOOR = 0x00;
constexpr uint8_t CELL_WALL = 0x01;
constexpr uint8_t CELL_MAN = 0x10;
constexpr uint8_t CELL_BOX = 0x20;
constexpr uint8_t CELL_GOAL = 0x40;

// The level size: columns and rows, 1 to 60 each. Changed only by reading a level text,
// reading a board record and the Set size command.
extern int BoardWidth;
extern int BoardHeight;

// Restores the level size on the way out of a scope that reads or replays boards of
// other sizes.
class BoardSizeGuard {
public:
    BoardSizeGuard() : width_(BoardWidth), height_(BoardHeight) {}
    ~BoardSizeGuard() {
        BoardWidth = width_;
        BoardHeight = height_;
    }
    BoardSizeGuard(const BoardSizeGuard&) = delete;
    BoardSizeGuard& operator=(const BoardSizeGuard&) = delete;

private:
    int width_;
    int height_;
};
constexpr int INITIAL_BOARD_WIDTH = 8;
constexpr int INITIAL_BOARD_HEIGHT = 6;
// Back to the initial 8 x 6 (for a fresh process state in tests).
void ResetBoardSize();

// The seven byte values a square can hold.
bool IsKnownCell(uint8_t cell);
inline bool IsWall(uint8_t cell) {
    return cell == CELL_WALL;
}
inline bool HasManOrBox(uint8_t cell) {
    return (cell & 0x30) != 0;
}
inline bool IsPlainBox(uint8_t cell) {
    return (cell & 0x30) == CELL_BOX;
}
inline bool BlocksWalking(uint8_t cell) {
    return (cell & 0x21) != 0;
}
inline bool IsInsideLevel(int x, int y) {
    return x >= 0 && x < BoardWidth && y >= 0 && y < BoardHeight;
}

// The squares a box left and arrived at between two successive answer states. Where
// several squares match, the last in row order is reported; sources and targets count
// every match, so a caller can tell a single box move from anything else.
struct MovedBox {
    int sx = -1, sy = -1;  // square the box left
    int tx = -1, ty = -1;  // square the box arrived at
    int sources = 0;
    int targets = 0;

    bool Found() const { return sources > 0 && targets > 0; }
    // Exactly one box moved, along one row or one column.
    bool IsStraightSingleMove() const {
        return sources == 1 && targets == 1 && (sx == tx || sy == ty);
    }
};

struct BoxDifference {
    int x1 = -1, y1 = -1;  // first square where exactly one board has a plain box
    int x2 = -1, y2 = -1;  // last such square after the first
};

struct GBoard {
    uint8_t cells[MAX_SIZE][MAX_SIZE] = {};  // [row][column]
    int32_t manX = -1;
    int32_t manY = -1;

    uint8_t& At(int x, int y) { return cells[y][x]; }
    uint8_t At(int x, int y) const { return cells[y][x]; }
    bool HasMan() const { return manX >= 0 && manY >= 0; }

    // Walls on the border of the level, floor inside, no man.
    void InitBorder();
    void CopyFrom(const GBoard& source);
    // Squares inside the level and the man position are equal.
    bool Equals(const GBoard& other) const;
    // Editing form (or any form) to man-region form; the board must have a man.
    void Normalize();
    // Marks CELL_MAN on (x, y) and every square connected to it through non-wall,
    // box-free squares without a man mark. Uses an explicit stack: a region may cover
    // the whole 60 x 60 grid.
    void FloodMan(int x, int y);

    // Writes or reads the board record: height, width, H x W cell bytes row by row,
    // manX, manY (little-endian 32-bit). Reading refuses (ArchiveError BAD_FORMAT) a
    // width or height outside 1 to 60, an unknown cell byte, and a man square that is
    // neither (-1, -1) nor inside the level; the board and the level size change only
    // when the whole record is valid.
    void Serialize(CArchive& archive);
};

// Brings a freshly read level into editing form: every man square (byte AND 0x30 equal
// to 0x10) keeps only its goal bit, the last of them in row order becomes the man, and
// CELL_MAN is set on that square alone. Without a man square the board has no man.
void TakeManFromCells(GBoard& board);

MovedBox FindMovedBox(const GBoard& earlier, const GBoard& later);
BoxDifference FindBoxDifference(const GBoard& a, const GBoard& b);

}  // namespace hm
