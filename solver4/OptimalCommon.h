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

// The push p -> t on the obstacleMap and on `free` (its row masks); a box that leaves
// through the gate (!boxStays) is on neither afterwards.
inline void ApplyPush(int p, int t, FreeRows& free, bool boxStays = true) {
    SolverState& st = Solver();
    st.obstacleMap[p] = OBSTACLE_FREE;
    st.obstacleMap[t] = boxStays ? OBSTACLE_BOX : OBSTACLE_FREE;
    free.Free(p);
    if (boxStays) free.Block(t);
}
// Takes the push p -> t back: the box on p again, t free.
inline void UndoPush(int p, int t, FreeRows& free) {
    SolverState& st = Solver();
    st.obstacleMap[t] = OBSTACLE_FREE;
    st.obstacleMap[p] = OBSTACLE_BOX;
    free.Free(t);
    free.Block(p);
}

// The expansion of s in the two move-counting searches: loads its position into the
// obstacleMap and `free`, the man's walking distances into `manDist`, and calls
// visit(p, t, walk) for every push p -> t the man can walk to (walk steps) onto a free
// square a box may stand on, with the push applied; the push is undone after the call.
// A template so that the visit inlines into the search loop.
template <class Visit>
inline void ForEachExactPush(const SearchState* s, FreeRows& free, int16_t* manDist,
                             Visit&& visit) {
    SolverState& st = Solver();
    LoadState(s);
    free.Build(st.obstacleMap);
    ManDistances(s->man, manDist, st.obstacleMap);
    for (int i = 0; i < Layout().boxCount; ++i) {
        const int p = GetBox(s, i);
        for (int k = 0; k < 4; ++k) {
            const int step = st.dirStep[k];
            const int t = p + step;
            const int walk = manDist[p - step];
            if (walk < 0) continue;
            if (st.obstacleMap[t] != OBSTACLE_FREE || st.info[t].boxForbidden != 0) continue;
            ApplyPush(p, t, free);
            visit(p, t, walk);
            UndoPush(p, t, free);
        }
    }
}

// The state after the push p -> t from s in a move-counting search, hashed: the man
// stands where the box was, one push and walk + 1 moves more than s.
inline SearchState* ExactPushedState(SearchState* s, int p, int t, int walk, uint32_t flags) {
    SearchState* next = PushedState(s, p, t);
    next->man = static_cast<uint16_t>(p);
    next->parent = s;
    next->flags = flags;
    SetPushes(next, PushesOf(s) + 1);
    next->cost = s->cost + walk + 1;
    return HashState(next);
}

}  // namespace hm
