#pragma once
// Goals shut off for good. Boxes that can never move again stand like walls; an empty
// goal that no movable box could be pushed onto, even with every other movable box out
// of the way, stays empty, and the position is dead. Typical case: boxes packed at the
// mouth of a goal corridor before the goals behind them.

#include <cstdint>
#include <vector>

#include "strongsolver/Freeze.h"
#include "strongsolver/Level.h"
#include "strongsolver/Marks.h"

namespace hm::strong {

class ShutGoals {
public:
    explicit ShutGoals(const Level& level);

    // `boxAt` marks the boxes of the position, `frozen` lists boxes that can never move.
    bool Dead(const uint8_t* boxAt, const std::vector<int>& frozen);
    // The verdict of a freeze test just run: dead when it found a box frozen off its goal
    // (`offGoal`), or frozen boxes all on goals (`group`) that shut an empty goal off.
    bool FrozenDead(bool offGoal, const uint8_t* boxAt, const std::vector<int>& group) {
        return offGoal || (!group.empty() && Dead(boxAt, group));
    }

private:
    // True when a movable box could be pushed onto the empty goal `goal`.
    bool Reachable(const uint8_t* boxAt, int goal);

    const Level& level_;
    Freeze freeze_;  // its own: testing boxes met on the way leaves the caller's group alone
    std::vector<uint8_t> blocked_;  // walls and frozen boxes
    Marks seen_;
    std::vector<int> queue_;
};

}  // namespace hm::strong
