#include "strongsolver/OpenList.h"

#include <algorithm>

namespace hm::strong {

void OpenList::Push(StateStore& store, uint32_t index, int64_t priority) {
    // Bounds past any real push count share the last list rather than growing the heads.
    const size_t p = static_cast<size_t>(std::clamp<int64_t>(priority, 0, MAX_PRIORITY));
    if (p >= head_.size())
        head_.resize(std::max({p + 1, head_.size() * 2, size_t{64}}), StateStore::NONE);
    store.Header(index).nextOpen = head_[p];
    head_[p] = index;
    if (count_ == 0 || p < lowest_) lowest_ = p;
    ++count_;
}

uint32_t OpenList::Pop(StateStore& store) {
    while (head_[lowest_] == StateStore::NONE) ++lowest_;
    const uint32_t index = head_[lowest_];
    head_[lowest_] = store.Header(index).nextOpen;
    --count_;
    return index;
}

}  // namespace hm::strong
