#include "strongsolver/BoxPath.h"

#include <algorithm>

namespace hm::strong {

BoxPath::BoxPath(const Level& level)
    : level_(level),
      reach_(level.squares),
      seen_(static_cast<size_t>(level.squares) * DIRS),
      sided_(level.squares),
      side_(static_cast<size_t>(level.squares) * DIRS, NO_SIDE),
      parent_(static_cast<size_t>(level.squares) * DIRS, -1) {
    queue_.reserve(static_cast<size_t>(level.squares) * DIRS);
    stack_.reserve(level.squares);
}

void BoxPath::Flood(const uint8_t* boxAt, int from, Marks& marks) {
    const uint32_t stamp = marks.Next();
    stack_.clear();
    stack_.push_back(from);
    marks.at[from] = stamp;
    while (!stack_.empty()) {
        const int s = stack_.back();
        stack_.pop_back();
        for (int d = 0; d < DIRS; ++d) {
            const int n = s + level_.step[d];
            if (level_.wall[n] || boxAt[n] || marks.at[n] == stamp) continue;
            marks.at[n] = stamp;
            stack_.push_back(n);
        }
    }
}

// Which of the squares beside `box` the man can walk between with the box there: each
// gets the number of the first side in its area (NO_SIDE for a wall or a box). Worked out
// once per box square and search, however many pushes bring the box there.
void BoxPath::Sides(uint8_t* boxAt, int box) {
    int* side = &side_[static_cast<size_t>(box) * DIRS];
    boxAt[box] = 1;
    for (int d = 0; d < DIRS; ++d) side[d] = NO_SIDE;
    for (int d = 0; d < DIRS; ++d) {
        const int s = box - level_.step[d];
        if (side[d] != NO_SIDE || level_.wall[s] || boxAt[s]) continue;
        Flood(boxAt, s, reach_);
        for (int e = d; e < DIRS; ++e)
            if (reach_.Marked(box - level_.step[e])) side[e] = d;
    }
    boxAt[box] = 0;
}

bool BoxPath::Find(uint8_t* boxAt, int man, int from, int to, int endMan,
                   std::vector<int>& squares) {
    squares.clear();
    if (from == to) return false;
    const uint32_t seen = seen_.Next();
    const uint32_t sided = sided_.Next();
    queue_.clear();
    int found = -1;
    // The pushes from the start are tried with the man on his own square.
    int start[DIRS];
    boxAt[from] = 1;
    Flood(boxAt, man, reach_);
    for (int d = 0; d < DIRS; ++d) start[d] = reach_.Marked(from - level_.step[d]) ? 0 : NO_SIDE;
    boxAt[from] = 0;
    // A node is the box on square n / DIRS, pushed there in direction n % DIRS (the man
    // behind it).
    for (size_t head = 0, round = 0; found < 0; ++round) {
        int box = from, node = -1;
        const int* side = start;
        int manSide = 0;
        if (round > 0) {
            if (head == queue_.size()) break;
            node = queue_[head++];
            box = node / DIRS;
            if (sided_.at[box] != sided) {
                sided_.at[box] = sided;
                Sides(boxAt, box);
            }
            side = &side_[static_cast<size_t>(box) * DIRS];
            manSide = side[node % DIRS];
        }
        for (int d = 0; d < DIRS && found < 0; ++d) {
            const int next = box + level_.step[d];
            if (side[d] != manSide) continue;  // a wall, a box, or out of the man's reach
            if (level_.wall[next] || boxAt[next] || level_.dead[next]) continue;
            if (allowed_ && !allowed_[next]) continue;
            const int child = next * DIRS + d;
            if (seen_.at[child] == seen) continue;
            seen_.at[child] = seen;
            parent_[child] = node;
            if (next == to) {
                bool manFits = endMan < 0;
                if (!manFits) {
                    boxAt[next] = 1;
                    Flood(boxAt, box, reach_);
                    boxAt[next] = 0;
                    manFits = reach_.Marked(endMan);
                }
                if (manFits) {
                    found = child;
                    break;
                }
            }
            queue_.push_back(child);
        }
    }
    boxAt[from] = 1;
    if (found < 0) return false;
    for (int n = found; n >= 0; n = parent_[n]) squares.push_back(n / DIRS);
    std::reverse(squares.begin(), squares.end());
    return true;
}

}  // namespace hm::strong
