// Dead-end filling: floor squares with three walls around them can never matter to a
// solution (no goal, no box), so they become wall; a man standing in one leaves it,
// pushing the box in front of him when he has no other way out.

#include "solver4/SolverState.h"
#include "solver4/StaticAnalysis.h"

namespace hm {

namespace {

// The square the man must end on, or -1 when any square will do.
int RequiredEndManSquare(const SolverState& st) {
    const SolverSettings& set = Settings();
    if (set.endManCol < 0 || set.endManRow < 0) return -1;
    if (set.endManCol >= st.W || set.endManRow >= st.H) return -1;
    return set.endManRow * st.W + set.endManCol;
}

// True when some box stands on a square that is not a goal.
bool AnyBoxOffGoal(const SolverState& st) {
    for (int s = 0; s < st.N; ++s)
        if (st.obstacleMap[s] == OBSTACLE_BOX && st.goalMap[s] == 0) return true;
    return false;
}

}  // namespace

void FillDeadEnds() {
    SolverState& st = Solver();
    // Fresh list of forced pushes and obstacles of the start position.
    st.prePushes.clear();
    RebuildObstacles();
    // The required final man square is kept like a goal: walling it up would make a
    // solvable level look unsolvable.
    const int endMan = RequiredEndManSquare(st);
    const int* step = st.dirStep;

    bool changed = true;
    while (changed) {
        changed = false;
        // One pass in square order; later squares see the changes made so far.
        for (int s = 0; s < st.N; ++s) {
            if (st.obstacleMap[s] != OBSTACLE_FREE || st.goalMap[s] != 0 || s == endMan) continue;
            int walls = 0;
            int open = 0;
            for (int d = 0; d < 4; ++d) {
                if (st.wallMap[s + step[d]] != 0)
                    ++walls;
                else
                    open = d;
            }
            if (walls < 3) continue;
            if (s == st.manSquare) {
                if (walls == 4) continue;  // the man is boxed in: leave him alone
                int n = s + step[open];
                if (st.obstacleMap[n] == OBSTACLE_FREE) {
                    st.manSquare = static_cast<int16_t>(n);  // he steps out
                } else {
                    // A box blocks the only way out: push it if it can move and some
                    // box still has work to do.
                    int t = n + step[open];
                    if (!AnyBoxOffGoal(st) || st.obstacleMap[t] != OBSTACLE_FREE) continue;
                    st.obstacleMap[t] = OBSTACLE_BOX;
                    st.startBoxMap[t] = 1;
                    st.obstacleMap[n] = OBSTACLE_FREE;
                    st.startBoxMap[n] = 0;
                    st.manSquare = static_cast<int16_t>(n);
                    st.prePushes.push_back(4 * t + open);
                }
            }
            // Fill s.
            st.obstacleMap[s] = OBSTACLE_WALL;
            st.wallMap[s] = 1;
            changed = true;
        }
        // Passes repeat until one changes nothing.
    }
}

}  // namespace hm
