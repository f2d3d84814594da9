#include "strongsolver/PackingLane.h"

#include <algorithm>

namespace hm::strong {

PackingLane::PackingLane(const Level& level, const GoalMacro& macro, bool active,
                         const RunControl* control)
    : macro_(macro), lanes_(active ? macro.Orders().size() : 0), blockedBy_(level.squares) {
    const int n = level.squares;
    BoxPath mover(level);
    std::vector<uint8_t> boxAt(n, 0), allowed(n, 0);
    std::vector<int> entrances, squares, walk, parent(n, -1);
    for (size_t a = 0; a < lanes_.size(); ++a) {
        const std::vector<int>& order = macro.Orders()[a];
        if (order.size() > MAX_GOALS) continue;
        const int area = static_cast<int>(a);
        // The box keeps to the area and the floor beside it, as the goal macro's does.
        entrances.clear();
        for (int g : order) {
            allowed[g] = 1;
            for (int d = 0; d < DIRS; ++d) {
                const int e = g + level.step[d];
                if (level.wall[e] || level.goal[e] || level.dead[e] || level.unreached[e] ||
                    allowed[e])
                    continue;
                allowed[e] = 1;
                entrances.push_back(e);
            }
        }
        mover.Confine(allowed.data());
        lanes_[a].resize(order.size());
        for (size_t k = 0; k < order.size(); ++k) {
            if (control && control->StopCode() >= 0) break;
            Way& lane = lanes_[a][k];
            // The shortest way in over every entrance and side the man can push from.
            for (int e : entrances)
                for (int d = 0; d < DIRS; ++d) {
                    const int man = e - level.step[d];
                    if (level.wall[man] || boxAt[man] || macro.InArea(area, Square(man))) continue;
                    boxAt[e] = 1;
                    const bool found = mover.Find(boxAt.data(), man, e, order[k], -1, squares);
                    boxAt[e] = 0;
                    if (!found) continue;
                    if (!lane.box.empty() && lane.box.size() <= squares.size() + 1) continue;
                    lane.box.assign(1, e);
                    lane.box.insert(lane.box.end(), squares.begin(), squares.end());
                }
            lane.man.resize(lane.box.size());
            for (size_t j = 0; j + 1 < lane.box.size(); ++j)
                lane.man[j] = 2 * lane.box[j] - lane.box[j + 1];
            // The goals the man walks over between pushes, by a shortest walk from where a
            // push leaves him to where the next one needs him.
            for (size_t j = 1; j + 1 < lane.box.size(); ++j) {
                const int start = lane.box[j - 1], end = lane.man[j];
                if (start == end) continue;
                boxAt[lane.box[j]] = 1;
                std::fill(parent.begin(), parent.end(), -1);
                walk.assign(1, start);
                parent[start] = start;
                for (size_t head = 0; head < walk.size() && parent[end] < 0; ++head)
                    for (int d = 0; d < DIRS; ++d) {
                        const int next = walk[head] + level.step[d];
                        if (level.wall[next] || boxAt[next] || parent[next] >= 0) continue;
                        parent[next] = walk[head];
                        walk.push_back(next);
                    }
                boxAt[lane.box[j]] = 0;
                for (int q = parent[end] >= 0 ? end : start; q != start; q = parent[q])
                    if (level.goal[q]) lane.walk.push_back(q);
            }
            any_ = any_ || !lane.box.empty();
            boxAt[order[k]] = 1;
        }
        for (int g : order) boxAt[g] = allowed[g] = 0;
        for (int e : entrances) allowed[e] = 0;
    }
    // A goal stands in the way of each earlier step whose lane uses it; a step with no
    // lane (none found, or an area too large) has every later goal in its way.
    for (size_t a = 0; a < lanes_.size(); ++a) {
        const std::vector<int>& order = macro.Orders()[a];
        for (size_t k = 0; k < order.size(); ++k) {
            const bool none = k >= lanes_[a].size() || lanes_[a][k].box.empty();
            for (size_t later = k + 1; later < order.size(); ++later) {
                const int g = order[later];
                if (none) {
                    blockedBy_[g].push_back(order[k]);
                    continue;
                }
                const Way& lane = lanes_[a][k];
                const bool onLane =
                    std::find(lane.box.begin(), lane.box.end(), g) != lane.box.end() ||
                    std::find(lane.man.begin(), lane.man.end() - 1, g) != lane.man.end() - 1 ||
                    std::find(lane.walk.begin(), lane.walk.end(), g) != lane.walk.end();
                if (onLane) blockedBy_[g].push_back(order[k]);
            }
        }
    }
}

}  // namespace hm::strong
