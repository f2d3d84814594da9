// The board primitives every stage of the solver uses. They run for every generated
// search state, so they allocate nothing: fixed queues of 3600 squares, each square
// visited at most once.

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
    for (int s = 0; s < st.N; ++s) marks[s] = 0;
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
