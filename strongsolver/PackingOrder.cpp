#include "strongsolver/PackingOrder.h"

#include <algorithm>
#include <utility>

namespace hm::strong {

PackingOrder::PackingOrder(const Level& level, const RunControl* control)
    : level_(level),
      areaOf_(level.squares, -1),
      free_(level),
      reach_(level),
      seen_(static_cast<size_t>(level.squares) * DIRS, 0),
      startAt_(level.squares, 0),
      from_(static_cast<size_t>(level.squares) * DIRS, -1),
      blockedBy_(level.squares) {
    const int n = level.squares;
    for (int s : level.startBoxes)
        if (!level.goal[s]) startAt_[s] = 1;
    // Walking distance from the floor that holds no goal, boxes left aside: the goals of
    // a room's mouth come before those at its back.
    std::vector<int> depth(n, -1);
    std::vector<int> queue;
    queue.reserve(n);
    for (int s = 0; s < n; ++s)
        if (!level.wall[s] && !level.goal[s]) {
            depth[s] = 0;
            queue.push_back(s);
        }
    for (size_t head = 0; head < queue.size(); ++head)
        for (int d = 0; d < DIRS; ++d) {
            const int next = queue[head] + level.step[d];
            if (level.wall[next] || depth[next] >= 0) continue;
            depth[next] = depth[queue[head]] + 1;
            queue.push_back(next);
        }
    std::vector<std::pair<int, int>> left;
    for (int g : level.goals) left.emplace_back(depth[g], g);
    std::sort(left.begin(), left.end());

    std::vector<uint8_t> boxAt(n, 0);
    for (int g : level.goals) boxAt[g] = 1;
    std::vector<int> removed;
    while (!left.empty()) {
        size_t taken = left.size();
        for (int strict = 1; strict >= 0 && taken == left.size(); --strict)
            for (size_t k = 0; k < left.size() && taken == left.size(); ++k) {
                if (control && control->StopCode() >= 0) break;
                if (TakesOut(boxAt, left[k].second, strict != 0)) taken = k;
            }
        if (taken == left.size()) break;
        boxAt[left[taken].second] = 0;
        for (int g : way_) blockedBy_[g].push_back(left[taken].second);
        removed.push_back(left[taken].second);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(taken));
    }
    // Goals no box leaves: filled before those taken out, the deepest first.
    complete_ = left.empty();
    for (auto it = left.rbegin(); it != left.rend(); ++it) order_.push_back(it->second);
    order_.insert(order_.end(), removed.rbegin(), removed.rend());

    // The areas, each in the order's sequence.
    std::vector<int> stack;
    for (int start : order_) {
        if (areaOf_[start] >= 0) continue;
        const int area = static_cast<int>(areas_.size());
        areaOf_[start] = area;
        stack.assign(1, start);
        while (!stack.empty()) {
            const int s = stack.back();
            stack.pop_back();
            for (int d = 0; d < DIRS; ++d) {
                const int next = s + level.step[d];
                if (level.goal[next] && areaOf_[next] < 0) {
                    areaOf_[next] = area;
                    stack.push_back(next);
                }
            }
        }
        areas_.emplace_back();
    }
    for (int g : order_) areas_[areaOf_[g]].push_back(g);
}

bool PackingOrder::TakesOut(std::vector<uint8_t>& boxAt, int goal, bool toStart) {
    // A node: the box on square node / DIRS with the man just beside it in direction
    // node % DIRS (after a pull he stands one square further along the pull).
    for (int s = 0; s < level_.squares; ++s)
        if (boxAt[s]) free_.Close(s);
    std::fill(seen_.begin(), seen_.end(), 0);
    queue_.clear();
    bool out = false;
    // The man's first places: beside the goal, in an area that holds floor off the goals.
    for (int d = 0; d < DIRS; ++d) {
        const int man = goal + level_.step[d];
        if (!free_.IsOpen(man)) continue;
        reach_.Flood(man, free_);
        bool open = false;
        reach_.ForEach([&](int s) { open = open || !level_.goal[s]; });
        if (!open) continue;
        for (int e = 0; e < DIRS; ++e) {
            const int node = goal * DIRS + e;
            if (reach_.Reached(goal + level_.step[e]) && !seen_[node]) {
                seen_[node] = 1;
                from_[node] = -1;
                queue_.push_back(node);
            }
        }
    }
    free_.Open(goal);
    for (size_t head = 0; head < queue_.size() && !out; ++head) {
        const int box = queue_[head] / DIRS;
        const int side = queue_[head] % DIRS;
        // The pull along `side`: the box onto the man's square, the man one further.
        const int to = box + level_.step[side];
        const int man = to + level_.step[side];
        if (level_.wall[man] || !free_.IsOpen(man)) continue;
        if (toStart ? startAt_[to] != 0 : !level_.goal[to] && !level_.unreached[to]) {
            out = true;
            // The goals of the way in: each node's pull pushed back takes the box onto the
            // node's square, the man standing two squares off along the pull.
            way_.clear();
            for (int node = queue_[head]; node >= 0; node = from_[node]) {
                const int b = node / DIRS;
                const int behind = b + 2 * level_.step[node % DIRS];
                if (level_.goal[b] && b != goal) way_.push_back(b);
                if (level_.goal[behind] && behind != goal) way_.push_back(behind);
            }
            break;
        }
        free_.Close(to);
        reach_.Flood(man, free_);
        for (int e = 0; e < DIRS; ++e) {
            const int node = to * DIRS + e;
            if (reach_.Reached(to + level_.step[e]) && !seen_[node]) {
                seen_[node] = 1;
                from_[node] = queue_[head];
                queue_.push_back(node);
            }
        }
        free_.Open(to);
    }
    for (int s = 0; s < level_.squares; ++s)
        if (boxAt[s] && s != goal) free_.Open(s);
    return out;
}

int PackingOrder::Packed(const uint8_t* boxAt) const {
    int packed = 0;
    for (int g : order_) packed += boxAt[g] && !InWay(g, boxAt);
    return packed;
}

int PackingOrder::OutOfTurn(const uint8_t* boxAt) const {
    int out = 0;
    for (int g : order_) out += boxAt[g] && InWay(g, boxAt);
    return out;
}

bool PackingOrder::InWay(int goal, const uint8_t* boxAt) const {
    for (int earlier : blockedBy_[goal])
        if (!boxAt[earlier]) return true;
    return false;
}

int PackingOrder::Next(int area, const uint8_t* boxAt) const {
    for (int g : areas_[area])
        if (!boxAt[g]) return g;
    return -1;
}

}  // namespace hm::strong
