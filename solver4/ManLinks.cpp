// How the man gets around a box: for a box on a square and walls only elsewhere, which
// neighbours of the square are connected for the man.

#include <vector>

#include "solver4/SolverState.h"
#include "solver4/StaticAnalysis.h"

namespace hm {

void ComputeManLinks() {
    SolverState& st = Solver();
    const int* step = st.dirStep;
    // Walls only; all links cleared (border squares keep them cleared).
    for (int s = 0; s < st.N; ++s) {
        st.obstacleMap[s] = st.wallMap[s] != 0 ? OBSTACLE_WALL : OBSTACLE_FREE;
        for (auto& row : st.info[s].manLinks)
            for (auto& link : row) link = 0;
    }

    // For every interior square, the open neighbours are split into the groups
    // the man can walk between while a box stands on the square. Walking is symmetric,
    // so one flood per group answers every pair of that group, and a flood ends as soon
    // as it has met every neighbour still unplaced. Visits are stamped, not cleared.
    std::vector<int> visited(SQUARES, 0);
    std::vector<int16_t> queue(SQUARES);
    int stamp = 0;
    for (int y = 1; y < st.H - 1; ++y)
        for (int x = 1; x < st.W - 1; ++x) {
            int s = y * st.W + x;
            int group[4] = {-1, -1, -1, -1};
            int unplaced = 0;
            for (int d = 0; d < 4; ++d)
                if (st.wallMap[s + step[d]] == 0) ++unplaced;
            for (int i = 0; i < 4 && unplaced > 0; ++i) {
                int a = s + step[i];
                if (st.wallMap[a] != 0 || group[i] >= 0) continue;
                // Flood from neighbour i around the box on s.
                ++stamp;
                visited[s] = stamp;  // the box (or the wall) on s blocks the man
                visited[a] = stamp;
                group[i] = i;
                --unplaced;
                int head = 0, tail = 0;
                queue[tail++] = static_cast<int16_t>(a);
                while (head < tail && unplaced > 0) {
                    int p = queue[head++];
                    for (int d = 0; d < 4; ++d) {
                        int n = p + step[d];
                        if (visited[n] == stamp || st.wallMap[n] != 0) continue;
                        visited[n] = stamp;
                        queue[tail++] = static_cast<int16_t>(n);
                        for (int j = i + 1; j < 4; ++j)
                            if (n == s + step[j] && group[j] < 0) {
                                group[j] = i;
                                --unplaced;
                            }
                    }
                }
            }
            // Neighbours of one group are linked, the diagonal included.
            SquareInfo& info = st.info[s];
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    info.manLinks[i][j] = group[i] >= 0 && group[i] == group[j] ? 1 : 0;
        }
}

}  // namespace hm
