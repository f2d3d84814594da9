#include "strongsolver/BoxPath.h"

#include <algorithm>

namespace hm::strong {

BoxPath::BoxPath(const Level& level)
    : level_(level),
      free_(level),
      reach_(level),
      seen_(static_cast<size_t>(level.squares) * DIRS),
      sided_(level.squares),
      side_(static_cast<size_t>(level.squares) * DIRS, NO_SIDE),
      parent_(static_cast<size_t>(level.squares) * DIRS, -1),
      depth_(static_cast<size_t>(level.squares) * DIRS, 0) {
    queue_.reserve(static_cast<size_t>(level.squares) * DIRS);
    boxes_.reserve(level.boxCount);
}

// Which of the squares beside `box` the man can walk between with the box there: each
// gets the number of the first side in its area (NO_SIDE for a wall or a box). Worked out
// once per box square and search, however many pushes bring the box there.
void BoxPath::Sides(int box) {
    int* side = &side_[static_cast<size_t>(box) * DIRS];
    // Squares beside the box joined round a free corner are in one area without a flood;
    // the last such group left to number needs none either (steps d and d + 1 are at
    // right angles, so the corner between their squares is box - step[d] - step[d + 1]).
    int group[DIRS];
    for (int d = 0; d < DIRS; ++d) {
        side[d] = NO_SIDE;
        group[d] = free_.IsOpen(box - level_.step[d]) ? d : NO_SIDE;
    }
    for (int d = 0; d < DIRS; ++d) {
        const int e = (d + 1) % DIRS;
        if (group[d] == NO_SIDE || group[e] == NO_SIDE) continue;
        if (!free_.IsOpen(box - level_.step[d] - level_.step[e])) continue;
        const int from = group[e], to = group[d];
        for (int& g : group)
            if (g == from) g = to;
    }
    free_.Close(box);
    for (int d = 0; d < DIRS; ++d) {
        if (side[d] != NO_SIDE || group[d] == NO_SIDE) continue;
        bool others = false;
        for (int e = d + 1; e < DIRS; ++e)
            others = others || (side[e] == NO_SIDE && group[e] != NO_SIDE && group[e] != group[d]);
        if (!others) {
            for (int e = d; e < DIRS; ++e)
                if (group[e] != NO_SIDE && side[e] == NO_SIDE) side[e] = d;
            break;
        }
        reach_.Flood(box - level_.step[d], free_);
        for (int e = d; e < DIRS; ++e)
            if (reach_.Reached(box - level_.step[e])) side[e] = d;
    }
    free_.Open(box);
}

void BoxPath::Enter(uint8_t* boxAt, int man, int from, int* start, const uint16_t* boxes,
                    int count) {
    // The boxes stand in free_ while a search lasts.
    boxAt[from] = 1;
    boxes_.clear();
    if (boxes != nullptr) {
        boxes_.assign(boxes, boxes + count);
        for (int b : boxes_) free_.Close(b);
    } else {
        for (int s = 0; s < level_.squares; ++s)
            if (boxAt[s]) {
                boxes_.push_back(s);
                free_.Close(s);
            }
    }
    // The pushes from the start are tried with the man on his own square.
    reach_.Flood(man, free_);
    for (int d = 0; d < DIRS; ++d) start[d] = reach_.Reached(from - level_.step[d]) ? 0 : NO_SIDE;
    boxAt[from] = 0;
    free_.Open(from);
}

void BoxPath::Reopen(uint8_t* boxAt, int from) {
    boxAt[from] = 1;
    for (int b : boxes_) free_.Open(b);
}

void BoxPath::Hold(const uint16_t* boxes, int count) {
    held_.assign(boxes, boxes + count);
    for (int b : held_) free_.Close(b);
}

void BoxPath::Release() {
    for (int b : held_) free_.Open(b);
    held_.clear();
}

void BoxPath::Destinations(uint8_t* boxAt, const Marks& manArea, Square fromSquare,
                           std::vector<Destination>& out) {
    const int from = fromSquare.Index();
    out.clear();
    const uint32_t seen = seen_.Next();
    const uint32_t sided = sided_.Next();
    queue_.clear();
    int start[DIRS];
    for (int d = 0; d < DIRS; ++d) start[d] = manArea.Marked(from - level_.step[d]) ? 0 : NO_SIDE;
    // The box is lifted from its square while it is searched.
    boxAt[from] = 0;
    free_.Open(from);
    for (size_t head = 0, round = 0;; ++round) {
        int box = from, node = -1, pushes = 0;
        const int* side = start;
        int manSide = 0;
        if (round > 0) {
            if (head == queue_.size()) break;
            node = queue_[head++];
            box = node / DIRS;
            pushes = depth_[node];
            side = &side_[static_cast<size_t>(box) * DIRS];
            manSide = side[node % DIRS];
        }
        for (int d = 0; d < DIRS; ++d) {
            const int next = box + level_.step[d];
            if (side[d] != manSide) continue;  // a wall, a box, or out of the man's reach
            if (level_.wall[next] || boxAt[next] || level_.dead[next]) continue;
            if (allowed_ && !allowed_[next]) continue;
            const int child = next * DIRS + d;
            if (seen_.at[child] == seen) continue;
            if (sided_.at[next] != sided) {
                sided_.at[next] = sided;
                Sides(next);
            }
            // Every push that leaves the man in one area round `next` gives one
            // position: the first to get there stands for them all.
            const int* around = &side_[static_cast<size_t>(next) * DIRS];
            for (int e = 0; e < DIRS; ++e)
                if (around[e] == around[d]) seen_.at[next * DIRS + e] = seen;
            depth_[child] = pushes + 1;
            queue_.push_back(child);
            if (next != from) out.push_back({Square(next), Square(box), pushes + 1});
        }
    }
    free_.Close(from);
    boxAt[from] = 1;
}

bool BoxPath::Find(uint8_t* boxAt, int man, int from, int to, int endMan, std::vector<int>& squares,
                   const uint16_t* boxes, int count) {
    squares.clear();
    if (from == to) return false;
    const uint32_t seen = seen_.Next();
    const uint32_t sided = sided_.Next();
    queue_.clear();
    int found = -1;
    int start[DIRS];
    Enter(boxAt, man, from, start, boxes, count);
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
                Sides(box);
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
                    free_.Close(next);
                    reach_.Flood(box, free_);
                    free_.Open(next);
                    manFits = reach_.Reached(endMan);
                }
                if (manFits) {
                    found = child;
                    break;
                }
            }
            queue_.push_back(child);
        }
    }
    Reopen(boxAt, from);
    if (found < 0) return false;
    for (int n = found; n >= 0; n = parent_[n]) squares.push_back(n / DIRS);
    std::reverse(squares.begin(), squares.end());
    return true;
}

}  // namespace hm::strong
