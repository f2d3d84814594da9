#pragma once
// Method1: a self-contained solver for small levels (at most 12 columns by 10 rows and
// 19 boxes). A bidirectional breadth-first search over push positions, forward from the
// start by pushes and backward from the solved positions by pulls, in one fixed hash
// table, pruned by dead squares, frozen boxes and closed areas. No time or state limit
// of its own beyond its fixed tables, no progress lines, no cancel.

#include <cstdint>

#include "board/Board.h"
#include "board/BoardArray.h"

namespace hm {

// Result codes of Method1 (the level checks share their numbers with Method4's).
constexpr int METHOD1_SOLVED = 0;
constexpr int METHOD1_TOO_MANY_BOXES = 1;
constexpr int METHOD1_NO_SOLUTION = 3;
constexpr int METHOD1_OUT_OF_QUEUE = 4;
constexpr int METHOD1_NOT_ENCLOSED = 84;
constexpr int METHOD1_BAD_PEOPLE_COUNT = 85;
constexpr int METHOD1_BOX_GOAL_MISMATCH = 86;
constexpr int METHOD1_NO_GOAL = 87;
constexpr int METHOD1_TOO_HIGH = 98;
constexpr int METHOD1_TOO_WIDE = 99;
constexpr int METHOD1_OUT_OF_MEMORY = -99;  // the fixed tables could not be allocated

struct Method1Result {
    int code = METHOD1_SOLVED;
    int64_t stored = 0;  // positions stored in the table (cached area verdicts included)

    bool Solved() const { return code == METHOD1_SOLVED; }
};

// Solves `level` (editing form, in the current level size). On success the answer is
// replaced by the level board (state 0) followed by one state per push, each in
// man-region form, the last with every box on a goal; an already solved level gives a
// single state. On any other code the answer is left as it was. Levels wider than 12
// or higher than 10 are refused (99, 98), as are levels not enclosed by walls (84).
Method1Result SolveMethod1(const GBoard& level, BoardArray& answer);

}  // namespace hm
