#include "strongsolver/SealedFreeze.h"

#include <cstddef>

namespace hm::strong {

SealedFreeze::SealedFreeze(const Level& level)
    : level_(level), inSet_(level.squares), seen_(level.squares) {
    for (int d = 0; d < DIRS; ++d) {
        around_[d] = level.step[d];
        around_[DIRS + d] = level.step[d] + level.step[(d + 1) % DIRS];
    }
    group_.reserve(MAX_CLUSTER);
    stack_.reserve(level.squares);
}

bool SealedFreeze::SealedArea(const uint8_t* boxAt, int start, int man, bool anyBox) {
    auto open = [&](int s) { return !level_.wall[s] && !(anyBox ? boxAt[s] : inSet_.Marked(s)); };
    if (!open(start) || start == man) return false;
    seen_.Next();
    seen_.Mark(start);
    stack_.clear();
    stack_.push_back(start);
    int size = 1;
    while (!stack_.empty()) {
        const int s = stack_.back();
        stack_.pop_back();
        for (int d = 0; d < DIRS; ++d) {
            const int n = s + level_.step[d];
            if (seen_.Marked(n) || !open(n)) continue;
            if (n == man || ++size > MAX_SEALED) return false;
            seen_.Mark(n);
            stack_.push_back(n);
        }
    }
    return true;
}

bool SealedFreeze::Pushable(const uint8_t* boxAt, int box, int man, bool anyBox) {
    auto inSet = [&](int s) { return anyBox ? boxAt[s] != 0 : inSet_.Marked(s); };
    for (int d = 0; d < DIRS; ++d) {
        const int ahead = box + level_.step[d];
        const int behind = box - level_.step[d];
        // A box outside the set, ahead or behind, may move away first.
        if (level_.wall[ahead] || inSet(ahead) || level_.dead[ahead]) continue;
        if (level_.wall[behind] || inSet(behind) || SealedArea(boxAt, behind, man, anyBox))
            continue;
        return true;
    }
    return false;
}

bool SealedFreeze::FrozenOffGoal(const uint8_t* boxAt, Square pushedSquare, Square manSquare) {
    const int pushed = pushedSquare.Index(), man = manSquare.Index();
    group_.clear();
    // With every box of the position in the set, the most squares are blocked and sealed:
    // a pushed box that could move even so is in no frozen set.
    if (Pushable(boxAt, pushed, man, true)) return false;
    // The boxes joined to the pushed one through their eight neighbours.
    inSet_.Next();
    inSet_.Mark(pushed);
    group_.push_back(pushed);
    for (size_t head = 0; head < group_.size() && group_.size() < MAX_CLUSTER; ++head)
        for (int offset : around_) {
            const int n = group_[head] + offset;
            if (!boxAt[n] || inSet_.Marked(n)) continue;
            inSet_.Mark(n);
            group_.push_back(n);
            if (group_.size() == MAX_CLUSTER) break;
        }
    // Take out every box that could still be pushed (the pushed box first, and it stays
    // first: the set is kept in place); a box taken out may free others.
    for (bool changed = true; changed && !group_.empty();) {
        changed = false;
        for (size_t i = 0; i < group_.size();) {
            if (Pushable(boxAt, group_[i], man, false)) {
                // Without the pushed box the set may still be frozen, but it was so
                // before this push as well: no need to find it now.
                if (group_[i] == pushed) {
                    group_.clear();
                    return false;
                }
                inSet_.at[group_[i]] = 0;
                group_.erase(group_.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            } else {
                ++i;
            }
        }
    }
    for (int s : group_)
        if (!level_.goal[s]) return true;
    return false;
}

}  // namespace hm::strong
