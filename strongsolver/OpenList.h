#pragma once
// The open positions of a best-first search: one list per priority value, newest
// first, linked through the states' headers, so opening and taking a position cost no
// allocation beyond growing the list heads.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "strongsolver/StateStore.h"

namespace hm::strong {

class OpenList {
public:
    int64_t Count() const { return count_; }

    void Push(StateStore& store, uint32_t index, int64_t priority);
    // The newest position of the lowest priority; the list must not be empty.
    uint32_t Pop(StateStore& store);

    static constexpr int64_t MAX_PRIORITY = int64_t{1} << 20;

private:
    std::vector<uint32_t> head_;
    size_t lowest_ = 0;
    int64_t count_ = 0;
};

}  // namespace hm::strong
