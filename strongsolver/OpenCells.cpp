#include "strongsolver/OpenCells.h"

#include <algorithm>

namespace hm::strong {

OpenCells::OpenCells(const Level& level, bool cells, bool doorways)
    : level_(level),
      cells_(cells),
      doorwayCells_(doorways ? 2 : 1),
      lists_(cells ? static_cast<size_t>(level.boxCount + 1) * doorwayCells_ * AREA_CELLS : 1),
      areas_(cells ? level.squares : 0) {
    if (!cells) return;
    for (int q = 0; q < level.squares; ++q) {
        if (level.wall[q]) continue;
        floor_.push_back(q);
        if (doorways && !level.goal[q] && (level.Tunnel(q, 0) || level.Tunnel(q, 1)))
            doorways_.push_back(q);
    }
    stack_.reserve(level.squares);
}

int OpenCells::FloorAreas(const uint8_t* boxAt) {
    const uint32_t stamp = areas_.Next();
    int count = 0;
    for (int q : floor_) {
        if (boxAt[q] || areas_.at[q] == stamp) continue;
        ++count;
        stack_.clear();
        stack_.push_back(q);
        areas_.at[q] = stamp;
        while (!stack_.empty()) {
            const int s = stack_.back();
            stack_.pop_back();
            for (int d = 0; d < DIRS; ++d) {
                const int n = s + level_.step[d];
                if (level_.wall[n] || boxAt[n] || areas_.at[n] == stamp) continue;
                areas_.at[n] = stamp;
                stack_.push_back(n);
            }
        }
    }
    return count;
}

int OpenCells::Cell(int misplaced, const uint8_t* boxAt) {
    if (!cells_) return 0;
    int doorway = 0;
    for (size_t k = 0; k < doorways_.size() && !doorway; ++k) doorway = boxAt[doorways_[k]];
    return (misplaced * doorwayCells_ + doorway) * AREA_CELLS +
           std::min(FloorAreas(boxAt), AREA_CELLS) - 1;
}

void OpenCells::Push(StateStore& store, uint32_t index, int64_t priority, int cell) {
    lists_[cell].Push(store, index, priority);
    ++count_;
}

bool OpenCells::Pop(StateStore& store, uint32_t& index) {
    if (count_ == 0) return false;
    const size_t n = lists_.size();
    size_t k = cursor_ % n;
    while (lists_[k].Count() == 0) k = (k + 1) % n;
    cursor_ = k + 1;
    index = lists_[k].Pop(store);
    --count_;
    return true;
}

}  // namespace hm::strong
