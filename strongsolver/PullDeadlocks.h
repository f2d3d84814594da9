#pragma once
// The deadlocks a backward search learns during its run. After a pull, the boxes bunched
// round the pulled one (those joined to it through boxes on neighbouring squares, the
// diagonals counted) are tested alone (PullCluster): a bunch that can never all be
// pulled onto start squares is cut down to the boxes that matter and stored as a
// pattern (DeadPatterns), which then ends every later position holding it at the cost
// of a lookup. Bunches found not dead are remembered by a hash, so that the same bunch
// with the man on the same square, or in the same area of the level with the bunch
// alone, is not searched again.

#include <cstdint>
#include <vector>

#include "strongsolver/Budget.h"
#include "strongsolver/DeadPatterns.h"
#include "strongsolver/Level.h"
#include "strongsolver/PullCluster.h"
#include "strongsolver/Square.h"

namespace hm::strong {

class PullDeadlocks {
public:
    // `startSquare` marks the start box squares (1 = start) and must outlive the test.
    PullDeadlocks(const Level& level, const uint8_t* startSquare, Budget& budget);
    ~PullDeadlocks();
    PullDeadlocks(const PullDeadlocks&) = delete;
    PullDeadlocks& operator=(const PullDeadlocks&) = delete;

    // `boxAt` marks the boxes of the position just made by pulling a box onto `pulled`
    // (1 = box), `man` is a square of the man's area. True when the position is dead:
    // a stored pattern holding the pulled box matches, or the bunch round it is proven
    // dead now (and stored).
    bool Dead(const uint8_t* boxAt, Square pulled, Square man);
    int Patterns() const { return patterns_.Size(); }

private:
    static constexpr int LIMIT = 100;            // positions one bunch test looks at
    static constexpr int KNOWN_SLOTS = 1 << 14;  // hashes of bunches found not dead

    const Level& level_;
    const uint8_t* startSquare_;
    Budget& budget_;
    DeadPatterns patterns_;
    PullCluster cluster_;
    std::vector<uint64_t> known_;
    std::vector<uint16_t> bunch_, kept_;
    std::vector<uint32_t> seen_;  // per square: the stamp of the bunch holding it
    uint32_t stamp_ = 0;
};

}  // namespace hm::strong
