// How the man gets around a box: for a box on a square and walls only elsewhere, which
// neighbours of the square are connected for the man.

#include "solver4/SolverState.h"
#include "solver4/StaticAnalysis.h"

namespace hm {

void ComputeManLinks() {
    SolverState& st = Solver();
    const int* step = st.dirStep;
    // Step 1: walls only; all links cleared (border squares keep them cleared).
    for (int s = 0; s < st.N; ++s) {
        st.obstacleMap[s] = st.wallMap[s] != 0 ? OBSTACLE_WALL : OBSTACLE_FREE;
        for (auto& row : st.info[s].manLinks)
            for (auto& link : row) link = 0;
    }
    // Step 2: one flood per pair of open neighbours of every interior square.
    for (int y = 1; y < st.H - 1; ++y)
        for (int x = 1; x < st.W - 1; ++x) {
            int s = y * st.W + x;
            SquareInfo& info = st.info[s];
            bool wall = st.wallMap[s] != 0;
            for (int i = 0; i < 4; ++i)
                for (int j = i; j < 4; ++j) {
                    int a = s + step[i];
                    int b = s + step[j];
                    if (st.wallMap[a] != 0 || st.wallMap[b] != 0) continue;
                    if (!wall) st.obstacleMap[s] = OBSTACLE_BOX;
                    FloodFill(a, st.reachMap, st.obstacleMap);
                    uint8_t link = st.reachMap[b] == 1 ? 1 : 0;
                    info.manLinks[i][j] = link;
                    info.manLinks[j][i] = link;
                    if (!wall) st.obstacleMap[s] = OBSTACLE_FREE;
                }
        }
}

}  // namespace hm
