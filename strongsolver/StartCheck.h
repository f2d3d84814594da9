#pragma once
// The start position's own verdict, before any search runs: a start box frozen off its
// goal (or frozen on goals so that an empty goal is shut off from every movable box), or
// start boxes that cannot all be given goals of their own (a box on a dead square, a goal
// no box can reach), prove at once that the level has no solution. A search would only
// find that out after trying every position the other boxes can reach.

#include "strongsolver/Level.h"

namespace hm::strong {

// True when the level's start position can never be solved.
bool StartDead(const Level& level);

}  // namespace hm::strong
