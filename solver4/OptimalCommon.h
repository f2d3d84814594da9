#pragma once
// Pieces shared by the optimal searches (internal to solver4).

#include "board/BoardArray.h"
#include "solver4/SearchCore.h"

namespace hm {

// The required final man square: -1 when none is set, -2 when the setting names a
// square outside the level (no position matches), else the square.
int RequiredEndSquare();

// Pushes of a move-counting state, kept in flags bits 12 and up.
inline int PushesOf(const SearchState* s) {
    return static_cast<int>(s->flags >> PUSH_SHIFT);
}
inline void SetPushes(SearchState* s, int pushes) {
    s->flags =
        (s->flags & ((1u << PUSH_SHIFT) - 1)) | (static_cast<uint32_t>(pushes) << PUSH_SHIFT);
}

// The goal states of the two move-counting searches (exact man square), entered into
// `visited`. Builds the one-board answer and returns 0 when the start position is
// solved already (every box on a goal, and the man's area holds the required final
// square when one is set); returns 10 when there is no goal state; else -1. Sets
// Layout().emptyReach. Leaves the obstacleMap as the walls and the solved boxes.
int EnterExactGoalStates(SearchState* root, StateTable& visited, BoardArray& answer);

// Adds the figures of one run to OptimalSearchStats when the run ends by any way.
class StatsRecorder {
public:
    StatsRecorder(const int64_t& count, const StateTable& visited)
        : count_(count), visited_(visited) {}
    ~StatsRecorder();
    StatsRecorder(const StatsRecorder&) = delete;
    StatsRecorder& operator=(const StatsRecorder&) = delete;

private:
    const int64_t& count_;
    const StateTable& visited_;
};

// The deadlock tests of a new state after the push p -> t with the push applied on the
// obstacleMap and on `free` (its row masks). `reach` is the man's reach after the push
// when `flooded`; else the corral test, the only one that reads it, floods it from p
// into `reach` when it gets that far: a search whose states keep the man's exact square
// needs the flood for nothing else.
bool PushIsDeadlock(int p, int t, SearchState* state, const FreeRows& free, ReachRows& reach,
                    bool flooded, StateTable& cache);

}  // namespace hm
