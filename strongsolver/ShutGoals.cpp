#include "strongsolver/ShutGoals.h"

namespace hm::strong {

ShutGoals::ShutGoals(const Level& level)
    : level_(level), freeze_(level), blocked_(level.wall), seen_(level.squares) {
    queue_.reserve(level.squares);
}

bool ShutGoals::Reachable(const uint8_t* boxAt, int goal) {
    // Backwards from the goal: a box on `from` pushed along d reaches `to` when `from`
    // and the man's square behind it are open.
    seen_.Next();
    seen_.Mark(goal);
    queue_.clear();
    queue_.push_back(goal);
    for (size_t head = 0; head < queue_.size(); ++head) {
        const int to = queue_[head];
        for (int d = 0; d < DIRS; ++d) {
            const int from = to - level_.step[d];
            const int man = from - level_.step[d];
            if (blocked_[from] || blocked_[man] || seen_.Marked(from)) continue;
            seen_.Mark(from);
            // A box met on the way reaches the goal; one frozen too stands like a wall.
            if (boxAt[from]) {
                if (!freeze_.FrozenBox(boxAt, Square(from))) return true;
                continue;
            }
            queue_.push_back(from);
        }
    }
    return false;
}

bool ShutGoals::Dead(const uint8_t* boxAt, const std::vector<int>& frozen) {
    for (int s : frozen) blocked_[s] = 1;
    bool dead = false;
    for (int g : level_.goals)
        if (!boxAt[g] && !Reachable(boxAt, g)) {
            dead = true;
            break;
        }
    for (int s : frozen) blocked_[s] = 0;
    return dead;
}

}  // namespace hm::strong
