#pragma once
// A std::vector whose memory is counted against the searches' memory budget, so that
// the optimizer's own position stores stop with std::bad_alloc (the out-of-memory
// result) at the same limit as the solvers' pools and tables.

#include <cstddef>
#include <vector>

#include "solver4/SearchCore.h"

namespace hm {

template <typename T>
struct CountedAllocator {
    using value_type = T;
    CountedAllocator() = default;
    template <typename U>
    CountedAllocator(const CountedAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateCounted(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { FreeCounted(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const CountedAllocator<U>&) const {
        return true;
    }
};

template <typename T>
using CountedVector = std::vector<T, CountedAllocator<T>>;

}  // namespace hm
