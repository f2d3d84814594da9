#include "strongsolver/StartCheck.h"

#include <vector>

#include "strongsolver/AssignmentBound.h"
#include "strongsolver/Freeze.h"
#include "strongsolver/Record.h"
#include "strongsolver/ShutGoals.h"

namespace hm::strong {

bool StartDead(const Level& level) {
    std::vector<uint8_t> boxAt(level.squares, 0);
    for (int box : level.startBoxes) boxAt[box] = 1;
    Freeze freeze(level);
    ShutGoals shutGoals(level);
    for (int box : level.startBoxes) {
        if (shutGoals.FrozenDead(freeze.FrozenOffGoal(boxAt.data(), Square(box)), boxAt.data(),
                                 freeze.Group()))
            return true;
    }
    ChildRecord start(level.boxCount);
    for (int i = 0; i < level.boxCount; ++i) start.SetBox(i, level.StartBox(i));
    AssignmentBound bound(level.goalDistance.data(), Level::NO_PATH, level.squares, level.boxCount);
    return !bound.Solve(start.Data());
}

}  // namespace hm::strong
