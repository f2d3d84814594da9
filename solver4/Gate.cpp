// The goal room's gate: a square of a one-wide corridor that separates every goal from
// every start box, and the push distances of a single box to and from it.

#include <vector>

#include "solver4/SolverState.h"
#include "solver4/StaticAnalysis.h"

namespace hm {

namespace {

// True when a flood from `from` (s blocked by a box) reaches every goal and no start box.
bool SeparatesGoalRoom(SolverState& st, int s, int from) {
    st.obstacleMap[s] = OBSTACLE_BOX;
    FloodFill(from, st.reachMap, st.obstacleMap);
    st.obstacleMap[s] = OBSTACLE_FREE;
    for (int q = 0; q < st.N; ++q) {
        if (st.goalMap[q] != 0 && st.reachMap[q] == 0) return false;
        if (st.startBoxMap[q] != 0 && st.reachMap[q] != 0) return false;
    }
    return true;
}

}  // namespace

void FindGate() {
    SolverState& st = Solver();
    const int* step = st.dirStep;
    // Where the man can walk in the start position.
    RebuildObstacles();
    FloodFill(st.manSquare, st.startManReach, st.obstacleMap);

    // Walls only from here on; no gate yet.
    for (int s = 0; s < st.N; ++s)
        st.obstacleMap[s] = st.wallMap[s] != 0 ? OBSTACLE_WALL : OBSTACLE_FREE;
    st.gateSquare = 0;
    st.gateDir = 0;

    // The lowest square, then the lowest direction, that passes every test.
    for (int s = 0; s < st.N && st.gateSquare == 0; ++s) {
        if (st.wallMap[s] != 0 || st.info[s].boxForbidden != 0 || st.startBoxMap[s] != 0 ||
            st.goalMap[s] != 0)
            continue;
        for (int d = 0; d < 4; ++d) {
            int back = s - step[d];
            int fwd = s + step[d];
            int side = step[sideDir[d]];
            if (st.wallMap[back] != 0) continue;
            if (st.wallMap[fwd] != 0 || st.info[fwd].boxForbidden != 0) continue;
            if (st.wallMap[s + side] == 0 || st.wallMap[s - side] == 0) continue;
            if (st.info[s].manLinks[d][opposite[d]] != 0) continue;
            if (!SeparatesGoalRoom(st, s, fwd)) continue;
            st.gateSquare = static_cast<int16_t>(s);
            st.gateDir = d;
            break;
        }
    }

    // No distances without a gate.
    for (int s = 0; s < SQUARES; ++s) {
        st.info[s].distToGate = DIST_INFINITE;
        st.info[s].distFromGate = DIST_INFINITE;
    }
    // Push distances to and from the gate.
    if (st.gateSquare != 0) {
        std::vector<int> to(SQUARES), from(SQUARES);
        BoxDistances(to.data(), from.data(), st.gateSquare);
        for (int s = 0; s < st.N; ++s) {
            st.info[s].distToGate = to[s];
            st.info[s].distFromGate = from[s];
        }
    }
}

}  // namespace hm
