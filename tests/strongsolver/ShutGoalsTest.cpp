#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "strongsolver/Freeze.h"
#include "strongsolver/Level.h"
#include "strongsolver/ShutGoals.h"
#include "tests/strongsolver/BruteForce.h"

namespace hm {
namespace {

using namespace brute;

// The layout has its boxes on the goals. Every placement of the level's box count, each box
// taken as the one just pushed: when that box is frozen on its goal and the shut-goal test calls
// the position dead, exhaustive search must find it unsolvable wherever the man stands. Returns
// the number of dead verdicts.
int CheckAgainstBruteForce(const std::string& layout) {
    const TinyLevel tiny = ReadTinyLevel(layout);
    const strong::Level& level = tiny.level;
    const Tiny& t = tiny.tiny;
    const std::vector<int>& floor = tiny.floor;
    strong::Freeze freeze(level);
    strong::ShutGoals test(level);
    std::vector<uint8_t> boxAt(level.squares, 0);
    std::set<std::set<int>> checked;
    int dead = 0;
    for (const std::set<int>& boxes : Placements(floor, level.boxCount)) {
        for (int b : boxes) boxAt[b] = 1;
        for (int pushed : boxes) {
            if (!level.goal[pushed] || freeze.FrozenOffGoal(boxAt.data(), strong::Square(pushed)) ||
                freeze.Group().empty() || !test.Dead(boxAt.data(), freeze.Group()))
                continue;
            ++dead;
            if (!checked.insert(boxes).second) continue;
            for (int man : floor) {
                if (boxes.count(man)) continue;
                EXPECT_FALSE(BruteSolvable(t, boxes, man))
                    << layout << "solvable position called dead: boxes at " << *boxes.begin()
                    << "..., man at " << man << ", pushed " << pushed;
            }
        }
        for (int b : boxes) boxAt[b] = 0;
    }
    return dead;
}

TEST(ShutGoalsTest, NeverCallsASolvablePositionDeadAndFindsShutGoals) {
    // A one-wide goal corridor: boxes packed at its mouth shut the goals behind them.
    EXPECT_GT(CheckAgainstBruteForce("######\n"
                                     "#*#  #\n"
                                     "#*#  #\n"
                                     "#*  @#\n"
                                     "#*   #\n"
                                     "######\n"),
              0);
    // A goal room two squares wide with a pillar at its door.
    EXPECT_GT(CheckAgainstBruteForce("#######\n"
                                     "#**#  #\n"
                                     "#**  @#\n"
                                     "# ## ##\n"
                                     "#     #\n"
                                     "#######\n"),
              0);
}

}  // namespace
}  // namespace hm
