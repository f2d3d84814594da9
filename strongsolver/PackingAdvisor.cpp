#include "strongsolver/PackingAdvisor.h"

namespace hm::strong {

PackingAdvisor::PackingAdvisor(const Level& level)
    : level_(level), seen_(level.squares), mover_(level) {
    queue_.reserve(level.squares);
    candidates_.reserve(CANDIDATES);
}

const std::vector<Square>& PackingAdvisor::Candidates(const GoalMacro& macro, int area,
                                                      Square target, const uint8_t* boxAt) {
    candidates_.clear();
    const uint32_t stamp = seen_.Next();
    queue_.clear();
    queue_.push_back(target.Index());
    seen_.Mark(target);
    // Breadth first from the goal: a box on `from` pushed along d lands on `s`, the man
    // standing behind it. Boxes end the walk; free squares carry it on.
    for (size_t head = 0; head < queue_.size(); ++head) {
        const int s = queue_[head];
        for (int d = 0; d < DIRS; ++d) {
            const int from = s - level_.step[d];
            const int man = from - level_.step[d];
            if (level_.wall[from] || level_.dead[from] || seen_.at[from] == stamp) continue;
            if (level_.wall[man] || boxAt[man]) continue;
            seen_.at[from] = stamp;
            if (!boxAt[from]) {
                queue_.push_back(from);
            } else if (!macro.InArea(area, Square(from))) {
                candidates_.push_back(Square(from));
                if (candidates_.size() == CANDIDATES) return candidates_;
            }
        }
    }
    return candidates_;
}

}  // namespace hm::strong
