// The board primitives every stage of the solver uses. They run for every generated
// search state, so they allocate nothing: fixed queues of 3600 squares, each square
// visited at most once.

#include <cstring>

#include "solver4/SolverState.h"

namespace hm {

void RebuildObstacles() {
    SolverState& st = Solver();
    for (int s = 0; s < st.N; ++s)
        st.obstacleMap[s] = st.wallMap[s] != 0       ? OBSTACLE_WALL
                            : st.startBoxMap[s] != 0 ? OBSTACLE_BOX
                                                     : OBSTACLE_FREE;
}

int FloodFill(int start, uint8_t* marks, const uint8_t* obstacles) {
    SolverState& st = Solver();
    int16_t queue[SQUARES];
    // One memset: a byte loop over st.N cannot be vectorised, as marks may alias st.N.
    std::memset(marks, 0, static_cast<size_t>(st.N));
    int head = 0;
    int tail = 0;
    queue[tail++] = static_cast<int16_t>(start);
    marks[start] = 1;
    int minimum = st.N;
    const int* step = st.dirStep;
    while (head < tail) {
        int s = queue[head++];
        if (s < minimum) minimum = s;
        for (int d = 0; d < 4; ++d) {
            int n = s + step[d];
            if (obstacles[n] == 0 && marks[n] == 0) {
                marks[n] = 1;
                queue[tail++] = static_cast<int16_t>(n);
            }
        }
    }
    st.canonMan = minimum;
    st.floodCount = head;
    return minimum;
}

int StampedFlood(int start, FloodStamps& marks, const uint8_t* obstacles) {
    SolverState& st = Solver();
    if (++marks.current == 0) {
        std::memset(marks.stamp, 0, sizeof marks.stamp);
        marks.current = 1;
    }
    // The steps in locals: the stamps are uint32_t and may alias the int steps in
    // memory, which would reload them for every square.
    const uint32_t stamp = marks.current;
    uint32_t* reached = marks.stamp;
    const int left = st.dirStep[DIR_LEFT];
    const int down = st.dirStep[DIR_DOWN];
    const int right = st.dirStep[DIR_RIGHT];
    const int up = st.dirStep[DIR_UP];
    int16_t queue[SQUARES];
    int head = 0;
    int tail = 0;
    queue[tail++] = static_cast<int16_t>(start);
    reached[start] = stamp;
    int minimum = st.N;
    auto visit = [&](int n) {
        if (obstacles[n] == 0 && reached[n] != stamp) {
            reached[n] = stamp;
            queue[tail++] = static_cast<int16_t>(n);
        }
    };
    while (head < tail) {
        const int s = queue[head++];
        if (s < minimum) minimum = s;
        visit(s + left);
        visit(s + down);
        visit(s + right);
        visit(s + up);
    }
    st.canonMan = minimum;
    st.floodCount = head;
    return minimum;
}

void ManDistances(int start, int16_t* dist, const uint8_t* obstacles) {
    SolverState& st = Solver();
    int16_t queue[SQUARES];
    for (int s = 0; s < st.N; ++s) dist[s] = -1;
    int head = 0;
    int tail = 0;
    dist[start] = 0;
    queue[tail++] = static_cast<int16_t>(start);
    const int* step = st.dirStep;
    while (head < tail) {
        int s = queue[head++];
        for (int d = 0; d < 4; ++d) {
            int n = s + step[d];
            if (obstacles[n] == 0 && dist[n] == -1) {
                dist[n] = static_cast<int16_t>(dist[s] + 1);
                queue[tail++] = static_cast<int16_t>(n);
            }
        }
    }
}

namespace {

// One breadth-first search over single-box pushes on the walls-only level. Pulling
// towards `target` (toTarget) asks for the man's square beyond the box; pushing away
// from it asks for the man's square behind the previous box square. The nearer square
// is tested before the one beyond it, so no index leaves the walled level.
void BoxBfs(int* dist, int target, bool toTarget) {
    SolverState& st = Solver();
    int16_t queue[SQUARES];
    for (int s = 0; s < st.N; ++s) dist[s] = DIST_INFINITE;
    int head = 0;
    int tail = 0;
    dist[target] = 0;
    queue[tail++] = static_cast<int16_t>(target);
    const int* step = st.dirStep;
    while (head < tail) {
        int p = queue[head++];
        for (int d = 0; d < 4; ++d) {
            int n = p + step[d];
            if (dist[n] != DIST_INFINITE || st.wallMap[n] != 0) continue;
            int man = toTarget ? n + step[d] : p - step[d];
            if (st.wallMap[man] != 0) continue;
            dist[n] = dist[p] + 1;
            queue[tail++] = static_cast<int16_t>(n);
        }
    }
}

}  // namespace

void BoxDistances(int* pushesTo, int* pushesFrom, int target) {
    if (pushesTo != nullptr) BoxBfs(pushesTo, target, true);
    if (pushesFrom != nullptr) BoxBfs(pushesFrom, target, false);
}

}  // namespace hm
