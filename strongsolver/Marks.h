#pragma once
// Squares marked with the current stamp. Taking a new stamp clears every mark at once;
// the array itself is cleared only when the stamp wraps around.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "strongsolver/Square.h"

namespace hm::strong {

struct Marks {
    std::vector<uint32_t> at;
    uint32_t stamp = 0;

    explicit Marks(size_t squares = 0) : at(squares, 0) {}
    uint32_t Next() {
        if (++stamp == 0) {
            std::fill(at.begin(), at.end(), 0);
            stamp = 1;
        }
        return stamp;
    }
    void Mark(int s) { at[s] = stamp; }
    bool Marked(int s) const { return at[s] == stamp; }
    void Mark(Square s) { at[s.Index()] = stamp; }
    bool Marked(Square s) const { return at[s.Index()] == stamp; }
};

}  // namespace hm::strong
