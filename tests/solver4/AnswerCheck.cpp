/*
 * Checks a sequence of boards in order: the start position, the man squares, each step between
 * neighbours, then the goals on the last board. The first failed check ends the run and its text
 * is the result, so later checks can rely on earlier ones. Where the man can stand is read from
 * the CELL_MAN marks stored in the boards, not flooded again here.
 */
#include "AnswerCheck.h"

#include <gtest/gtest.h>

#include <sstream>

namespace hm::test {

GBoard LevelFromText(const std::string& text) {
    GBoard board;
    std::istringstream in(text);
    // A failed read is recorded but does not stop the test, so a board is still returned.
    EXPECT_EQ(ReadXsb(in, board), XSB_OK);
    TakeManFromCells(board);
    return board;
}

int BoxCount(const GBoard& board) {
    int count = 0;
    for (int y = 0; y < BoardHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x) count += IsPlainBox(board.At(x, y)) ? 1 : 0;
    return count;
}

std::string CheckAnswer(const GBoard& problem, const BoardArray& answer) {
    if (answer.IsEmpty()) return "empty answer";
    const GBoard& first = answer.GetAt(0);
    // The mask leaves CELL_MAN out of the comparison; the man is checked separately below.
    for (int y = 0; y < BoardHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x)
            if (((first.At(x, y) ^ problem.At(x, y)) & (CELL_BOX | CELL_GOAL | CELL_WALL)) != 0)
                return "first board is not the start position";
    if ((first.At(problem.manX, problem.manY) & CELL_MAN) == 0)
        return "first board's man region misses the man";
    for (int k = 0; k < answer.GetSize(); ++k) {
        const GBoard& board = answer.GetAt(k);
        if (!board.HasMan() ||
            (board.At(board.manX, board.manY) & (CELL_MAN | CELL_BOX)) != CELL_MAN)
            return "man square is not in the man region at board " + std::to_string(k);
    }
    for (int k = 1; k < answer.GetSize(); ++k) {
        const GBoard& a = answer.GetAt(k - 1);
        const GBoard& b = answer.GetAt(k);
        MovedBox moved = FindMovedBox(a, b);
        std::string at = " at board " + std::to_string(k);
        if (!moved.IsStraightSingleMove()) return "not a single straight box move" + at;
        // Signs of the move give a unit step: from (2,3) to (5,3) it is (1,0), so the man must
        // reach (1,3) before, squares 3 to 5 must be clear, and he ends at (4,3).
        int dx = (moved.tx > moved.sx) - (moved.tx < moved.sx);
        int dy = (moved.ty > moved.sy) - (moved.ty < moved.sy);
        if ((a.At(moved.sx - dx, moved.sy - dy) & CELL_MAN) == 0)
            return "man cannot reach the pushing side" + at;
        for (int x = moved.sx + dx, y = moved.sy + dy;; x += dx, y += dy) {
            if (IsWall(a.At(x, y) & 0x0F) || IsPlainBox(a.At(x, y)))
                return "box pushed through a wall or a box" + at;
            if (x == moved.tx && y == moved.ty) break;
        }
        if ((b.At(moved.tx - dx, moved.ty - dy) & CELL_MAN) == 0)
            return "man is not behind the pushed box" + at;
    }
    const GBoard& last = answer.Last();
    for (int y = 0; y < BoardHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x)
            if ((last.At(x, y) & CELL_GOAL) != 0 && !IsPlainBox(last.At(x, y)))
                return "a goal without a box at the end";
    return {};
}

}  // namespace hm::test
