#include "strongsolver/StartGates.h"

#include <algorithm>

namespace hm::strong {

StartGates::StartGates(const Level& level) {
    const int n = level.squares;
    std::vector<uint8_t> reached(n);
    std::vector<int> queue(n);
    for (int gate : level.startBoxes) {
        // The squares a lone box pulled from the goals reaches with the gate walled up:
        // a pull needs floor where the box goes and where the man steps back to.
        std::fill(reached.begin(), reached.end(), 0);
        size_t head = 0, tail = 0;
        for (int g : level.goals)
            if (g != gate) {
                reached[g] = 1;
                queue[tail++] = g;
            }
        while (head < tail) {
            const int box = queue[head++];
            for (int d = 0; d < DIRS; ++d) {
                const int to = box + level.step[d];
                const int back = to + level.step[d];
                if (reached[to] || level.wall[to] || to == gate || level.wall[back] || back == gate)
                    continue;
                reached[to] = 1;
                queue[tail++] = to;
            }
        }
        Gate g{gate, std::vector<uint8_t>(n, 0), 0};
        for (int s = 0; s < n; ++s)
            g.shut[s] = s != gate && !reached[s] && !level.wall[s] && !level.unreached[s];
        for (int s : level.startBoxes) g.starts += g.shut[s];
        if (g.starts > 0) gates_.push_back(std::move(g));
    }
}

bool StartGates::Early(const uint8_t* boxAt, const uint16_t* boxes, int count) const {
    for (const Gate& g : gates_) {
        if (!boxAt[g.square]) continue;
        int inside = 0;
        for (int i = 0; i < count; ++i) inside += g.shut[boxes[i]];
        if (inside < g.starts) return true;
    }
    return false;
}

}  // namespace hm::strong
