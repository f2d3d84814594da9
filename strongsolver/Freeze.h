#pragma once
// The freeze deadlock: a box is frozen when it cannot move along either axis, each axis
// closed by a wall, by a box that is itself frozen (this box counting as a wall
// meanwhile), or by dead squares on both sides. A frozen group with a box off its goal
// can never be solved. The search and the corral test each own one.

#include <cstdint>
#include <vector>

#include "strongsolver/Level.h"

namespace hm::strong {

class Freeze {
public:
    explicit Freeze(const Level& level);

    // `boxAt` marks the boxes of the position (1 = box); `square` holds one of them.
    bool FrozenOffGoal(const uint8_t* boxAt, Square square);
    // True when the box on `square` can never move again.
    bool FrozenBox(const uint8_t* boxAt, Square square);
    // After either test: the box and the boxes frozen with it, empty when it can move.
    const std::vector<int>& Group() const { return frozen_; }

private:
    bool Frozen(int square);
    bool Blocked(int square, int axis);

    const Level& level_;
    const uint8_t* boxAt_ = nullptr;
    std::vector<uint8_t> assumedWall_;
    std::vector<int> frozen_;
};

}  // namespace hm::strong
