#pragma once
// Deadlock tests applied to the box that was just pushed, cheapest first: the volume
// test, the freeze test and the corral test; and the initial feasibility check that may
// prove a level unsolvable from its start position alone. Every test reads and may
// temporarily change the obstacleMap (0 free, 1 wall, 2 box) and leaves it as found.

#include "solver4/SearchCore.h"

namespace hm {

// True when a volume set of the family (forward: towards the goals) that contains the
// square holds more boxes than its capacity. Square 0 stands for every set.
bool VolumeTest(int square, bool forward);

// True when the box on q cannot move along the axis (0: vertical neighbours q +- W,
// 1: horizontal neighbours q +- 1), following blocking boxes recursively.
bool FrozenOnAxis(int q, int axis);

// For a frozen box on a goal: true when its frozen cluster holds a box off its goal.
bool FrozenClusterOffGoal(int q);

// The freeze test after a push of a box from `from` to `to`.
bool FreezeTest(int from, int to);

// The boxes around the area reached from `start` over free squares: the boundary boxes
// met by the flood, then boxes of `state` with an inside diagonal neighbour. Returns the
// number of boxes used (at most corralBoxLimitNow) and writes them to `list`, or -1
// when the boundary holds too many boxes.
int FindCorralBoxes(int start, const SearchState* state, int16_t* list);

// The corral test after a push from `from` described by `move`; `cache` is the run's
// corral cache (keyed by CompareStateKey). True = deadlock.
bool CorralTest(int from, const BoxMove& move, StateTable& cache);

// After the static analysis: false when the start position alone proves the level
// unsolvable (result 10).
bool InitialCheck();

}  // namespace hm
