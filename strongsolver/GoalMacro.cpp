#include "strongsolver/GoalMacro.h"

#include <algorithm>

#include "strongsolver/PackingOrder.h"

namespace hm::strong {

GoalMacro::GoalMacro(const Level& level, const RunControl* control)
    : level_(level),
      control_(control),
      areaOf_(level.squares, -1),
      entranceOf_(level.squares, -1),
      allowed_(level.squares, 0),
      mover_(level) {
    std::vector<uint8_t> seen(level.squares, 0);
    std::vector<int> goals, entrances, order, stack;
    std::vector<uint8_t> entranceSeen(level.squares, 0), local(level.squares, 0);
    const PackingOrder packing(level, control);
    for (int start : level.goals) {
        if (seen[start]) continue;
        goals.clear();
        entrances.clear();
        stack.assign(1, start);
        seen[start] = 1;
        while (!stack.empty()) {
            const int s = stack.back();
            stack.pop_back();
            goals.push_back(s);
            for (int d = 0; d < DIRS; ++d) {
                const int n = s + level.step[d];
                if (level.wall[n]) continue;
                if (level.goal[n]) {
                    if (!seen[n]) {
                        seen[n] = 1;
                        stack.push_back(n);
                    }
                } else if (!level.dead[n] && !level.unreached[n] && !entranceSeen[n]) {
                    entranceSeen[n] = 1;
                    entrances.push_back(n);
                }
            }
        }
        for (int e : entrances) entranceSeen[e] = 0;
        if (goals.size() < 2 || goals.size() > MAX_GOALS || entrances.empty()) continue;
        // The order is worked out with the box confined to this area and its entrances.
        for (int s : goals) local[s] = 1;
        for (int e : entrances) local[e] = 1;
        mover_.Confine(local.data());
        const bool ordered = OrderArea(goals, entrances, order);
        for (int s : goals) local[s] = 0;
        for (int e : entrances) local[e] = 0;
        if (!ordered) continue;
        // The order found for the whole level, boxes taken out to where boxes start, when
        // it takes out every box: it keeps the areas' fillings from closing each other's
        // ways in.
        if (packing.Complete()) order = packing.Areas()[packing.AreaOf(start)];
        const int area = static_cast<int>(orders_.size());
        for (int s : goals) areaOf_[s] = area;
        for (int e : entrances)
            if (entranceOf_[e] < 0) entranceOf_[e] = area;
        orders_.push_back(order);
    }
    for (int s = 0; s < level.squares; ++s) allowed_[s] = areaOf_[s] >= 0 || entranceOf_[s] >= 0;
    mover_.Confine(allowed_.data());
}

bool GoalMacro::OrderArea(const std::vector<int>& goals, const std::vector<int>& entrances,
                          std::vector<int>& order) {
    const int n = level_.squares;
    std::vector<uint8_t> boxAt(n, 0), inArea(n, 0);
    for (int g : goals) boxAt[g] = inArea[g] = 1;
    // Goals nearest an entrance first: the first one a box can still reach is filled last.
    std::vector<std::pair<int, int>> remaining;
    for (int g : goals) {
        int nearest = Level::NO_PATH;
        const size_t goalIndex =
            std::find(level_.goals.begin(), level_.goals.end(), g) - level_.goals.begin();
        for (int e : entrances)
            nearest = std::min<int>(nearest, level_.goalDistance[goalIndex * n + e]);
        remaining.emplace_back(nearest, g);
    }
    std::sort(remaining.begin(), remaining.end());
    std::vector<int> squares;
    order.clear();
    while (!remaining.empty()) {
        size_t chosen = remaining.size();
        for (size_t k = 0; k < remaining.size() && chosen == remaining.size(); ++k) {
            if (control_ && control_->StopCode() >= 0) return false;
            const int g = remaining[k].second;
            boxAt[g] = 0;
            for (size_t e = 0; e < entrances.size() && chosen == remaining.size(); ++e) {
                const int from = entrances[e];
                boxAt[from] = 1;
                for (int d = 0; d < DIRS; ++d) {
                    const int man = from - level_.step[d];
                    if (level_.wall[man] || boxAt[man] || inArea[man]) continue;
                    if (mover_.Find(boxAt.data(), man, from, g, -1, squares)) {
                        chosen = k;
                        break;
                    }
                }
                boxAt[from] = 0;
            }
            boxAt[g] = 1;
        }
        if (chosen == remaining.size()) return false;
        boxAt[remaining[chosen].second] = 0;
        order.push_back(remaining[chosen].second);
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(chosen));
    }
    std::reverse(order.begin(), order.end());
    return true;
}

Square GoalMacro::Target(int area, const uint8_t* boxAt) const {
    for (int g : orders_[area])
        if (!boxAt[g]) return Square(g);
    return Square::None();
}

bool GoalMacro::Path(uint8_t* boxAt, Square man, Square from, Square to, std::vector<int>& squares,
                     const uint16_t* boxes, int count) {
    return mover_.Find(boxAt, man.Index(), from.Index(), to.Index(), -1, squares, boxes, count);
}

}  // namespace hm::strong
