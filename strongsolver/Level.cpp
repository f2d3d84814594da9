#include "strongsolver/Level.h"

#include <algorithm>
#include <cstddef>

#include "solver4/ResultCodes.h"

namespace hm::strong {

namespace {

// Squares on the level's border that are not walls must be unreachable from everything
// that matters; they are turned into walls. Fails when the flood from the border meets
// a goal, a box or the man.
bool Enclose(Level& level) {
    std::vector<int> stack;
    auto visit = [&](int s) {
        if (level.wall[s]) return true;
        if (level.goal[s] || s == level.startMan) return false;
        for (int b : level.startBoxes)
            if (b == s) return false;
        level.wall[s] = 1;
        stack.push_back(s);
        return true;
    };
    auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < level.width && y < level.height;
    };
    for (int s = 0; s < level.squares; ++s) {
        int x = level.X(s), y = level.Y(s);
        if (x != 0 && y != 0 && x != level.width - 1 && y != level.height - 1) continue;
        if (!visit(s)) return false;
        while (!stack.empty()) {
            int q = stack.back();
            stack.pop_back();
            static constexpr int DX[4] = {-1, 0, 1, 0}, DY[4] = {0, 1, 0, -1};
            for (int d = 0; d < DIRS; ++d) {
                int nx = level.X(q) + DX[d], ny = level.Y(q) + DY[d];
                if (inside(nx, ny) && !visit(ny * level.width + nx)) return false;
            }
        }
    }
    return true;
}

// Squares the man could ever stand on (boxes ignored); the rest become walls, so a box
// square never borders an unreachable pocket the search would have to reason about.
void KeepManArea(Level& level) {
    std::vector<uint8_t> seen(level.squares, 0);
    std::vector<int> stack{level.startMan};
    seen[level.startMan] = 1;
    while (!stack.empty()) {
        int s = stack.back();
        stack.pop_back();
        for (int d = 0; d < DIRS; ++d) {
            int n = s + level.step[d];
            if (!level.wall[n] && !seen[n]) {
                seen[n] = 1;
                stack.push_back(n);
            }
        }
    }
    for (int s = 0; s < level.squares; ++s) {
        // A box or goal in a walled-off pocket keeps its square: the search sees a box
        // there as immovable and a goal there as unreachable.
        bool keep = seen[s] || level.goal[s];
        for (int b : level.startBoxes) keep = keep || b == s;
        if (!keep) level.wall[s] = 1;
    }
}

// Pull distances from every goal: a box pulled from the goal backwards reaches exactly
// the squares from which it can be pushed to that goal, in that many pushes.
void ComputeDistances(Level& level) {
    const int n = level.squares;
    level.goalDistance.assign(static_cast<std::size_t>(level.goals.size()) * n, Level::NO_PATH);
    level.nearestGoal.assign(n, Level::NO_PATH);
    std::vector<int> queue(n);
    for (std::size_t g = 0; g < level.goals.size(); ++g) {
        uint16_t* dist = &level.goalDistance[g * n];
        int head = 0, tail = 0;
        dist[level.goals[g]] = 0;
        queue[tail++] = level.goals[g];
        while (head < tail) {
            int s = queue[head++];
            for (int d = 0; d < DIRS; ++d) {
                // Pulling the box from s to s + step needs the man at s + 2 step.
                int to = s + level.step[d];
                int man = to + level.step[d];
                if (level.wall[to] || level.wall[man] || dist[to] != Level::NO_PATH) continue;
                dist[to] = static_cast<uint16_t>(dist[s] + 1);
                queue[tail++] = to;
            }
        }
        for (int s = 0; s < n; ++s)
            if (dist[s] < level.nearestGoal[s]) level.nearestGoal[s] = dist[s];
    }
    level.dead.assign(n, 0);
    for (int s = 0; s < n; ++s)
        if (!level.wall[s] && level.nearestGoal[s] == Level::NO_PATH) level.dead[s] = 1;
    std::vector<uint16_t> fromStart(n);
    level.PushDistances(level.startBoxes.data(), level.boxCount, fromStart.data(), queue);
    level.unreached.assign(n, 0);
    for (int s = 0; s < n; ++s) level.unreached[s] = fromStart[s] == Level::NO_PATH;
}

// Fixed keys from a fixed seed, so every run hashes alike (splitmix64).
void MakeKeys(Level& level) {
    uint64_t seed = 0x9E3779B97F4A7C15ull;
    auto next = [&seed] {
        uint64_t z = (seed += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
    level.boxKey.resize(level.squares);
    level.manKey.resize(level.squares);
    for (int s = 0; s < level.squares; ++s) level.boxKey[s] = next();
    for (int s = 0; s < level.squares; ++s) level.manKey[s] = next();
}

}  // namespace

void Level::PushDistances(const int16_t* sources, int count, uint16_t* dist,
                          std::vector<int>& queue) const {
    std::fill(dist, dist + squares, NO_PATH);
    int head = 0, tail = 0;
    for (int k = 0; k < count; ++k) {
        dist[sources[k]] = 0;
        queue[tail++] = sources[k];
    }
    while (head < tail) {
        const int s = queue[head++];
        for (int d = 0; d < DIRS; ++d) {
            const int to = s + step[d];
            const int man = s - step[d];
            if (wall[to] || wall[man] || dist[to] != NO_PATH) continue;
            dist[to] = static_cast<uint16_t>(dist[s] + 1);
            queue[tail++] = to;
        }
    }
}

int Level::Read(const GBoard& board, int w, int h) {
    width = w;
    height = h;
    squares = w * h;
    step[0] = -1;
    step[1] = w;
    step[2] = 1;
    step[3] = -w;
    wall.assign(squares, 1);
    goal.assign(squares, 0);
    row.resize(squares);
    col.resize(squares);
    for (int s = 0; s < squares; ++s) {
        row[s] = static_cast<uint8_t>(s / w);
        col[s] = static_cast<uint8_t>(s % w);
    }
    goals.clear();
    startBoxes.clear();
    int men = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int s = y * w + x;
            const uint8_t cell = board.cells[y][x];
            if (cell == CELL_WALL || !IsKnownCell(cell)) continue;
            wall[s] = 0;
            if (cell & CELL_GOAL) {
                goal[s] = 1;
                goals.push_back(static_cast<int16_t>(s));
            }
            if ((cell & 0x30) == CELL_BOX) startBoxes.push_back(static_cast<int16_t>(s));
            if ((cell & 0x30) == CELL_MAN) {
                ++men;
                startMan = s;
            }
        }
    boxCount = static_cast<int>(startBoxes.size());
    if (goals.empty()) return RESULT_NO_GOAL;
    if (goals.size() != startBoxes.size()) return RESULT_BOX_GOAL_MISMATCH;
    if (men != 1) return RESULT_BAD_PEOPLE_COUNT;
    if (!Enclose(*this)) return RESULT_NOT_ENCLOSED;
    KeepManArea(*this);
    ComputeDistances(*this);
    MakeKeys(*this);
    return RESULT_OK;
}

}  // namespace hm::strong
