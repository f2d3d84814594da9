#pragma once
// A small answer checker for the solver tests: every consecutive pair of boards is one
// straight move of one box over free squares, pushed by a man standing in the earlier
// board's man region; the last board has a box on every goal.

#include <string>

#include "board/BoardArray.h"
#include "board/Xsb.h"

namespace hm::test {

// Reads one XSB level into editing form and makes its size the level size.
GBoard LevelFromText(const std::string& text);

// Empty when the answer solves `problem`, else what is wrong with it.
std::string CheckAnswer(const GBoard& problem, const BoardArray& answer);

// Plain boxes on a board (no man bit).
int BoxCount(const GBoard& board);

}  // namespace hm::test
