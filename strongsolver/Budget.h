#pragma once
// The memory and state budget one run shares among its searches: every block a search
// allocates is counted here first, and passing the limit throws std::bad_alloc, which
// the run turns into -99 (Linux would rather kill the process than fail a large
// allocation, so the solver must stop by itself).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

namespace hm::strong {

class Budget {
public:
    explicit Budget(int64_t limitBytes) : limit_(limitBytes) {}

    void Take(size_t bytes) {
        int64_t now = used_.fetch_add(static_cast<int64_t>(bytes)) + static_cast<int64_t>(bytes);
        if (now > limit_) {
            used_.fetch_sub(static_cast<int64_t>(bytes));
            throw std::bad_alloc();
        }
        int64_t peak = peak_.load();
        while (now > peak && !peak_.compare_exchange_weak(peak, now)) {
        }
    }
    void Give(size_t bytes) { used_.fetch_sub(static_cast<int64_t>(bytes)); }
    int64_t Peak() const { return peak_.load(); }
    int64_t Used() const { return used_.load(std::memory_order_relaxed); }

private:
    const int64_t limit_;
    std::atomic<int64_t> used_{0};
    std::atomic<int64_t> peak_{0};
};

// Three quarters of physical memory: the default budget.
int64_t DefaultMemoryBytes();

}  // namespace hm::strong
