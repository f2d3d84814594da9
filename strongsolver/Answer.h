#pragma once
// Turning a found path of stored positions into the answer boards.

#include <cstdint>
#include <vector>

#include "board/BoardArray.h"
#include "strongsolver/Level.h"
#include "strongsolver/StateStore.h"

namespace hm::strong {

// One board per position of `path` (the start first): walls and goals of `level`'s
// problem board, the boxes of the position, the man on the square the last pushed box
// left (on his start square in the first board) and CELL_MAN on his whole area. False,
// with `answer` unchanged, when a box's move cannot be found again as single pushes the
// man can make (a fault of the search: its answer must not be handed out).
bool BuildAnswer(const GBoard& problem, const Level& level,
                 const std::vector<const uint16_t*>& path, BoardArray& answer);

}  // namespace hm::strong
