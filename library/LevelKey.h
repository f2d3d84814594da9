#pragma once
// The key under which the solutions library keeps a level: its squares, so that the same
// level read from another file (other floor notation, blank columns around it, another
// line end) finds its solutions.

#include <string>

#include "board/Board.h"

namespace hm {

// The level in editing form as XSB rows joined by line feeds, cut to the smallest
// rectangle holding every wall, goal, box and the man, trailing blanks dropped. Empty
// when the level holds none of them.
std::string LevelKey(const GBoard& board, int width, int height);

}  // namespace hm
