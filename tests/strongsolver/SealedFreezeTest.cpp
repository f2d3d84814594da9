#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "strongsolver/Freeze.h"
#include "strongsolver/Level.h"
#include "strongsolver/SealedFreeze.h"
#include "strongsolver/ShutGoals.h"
#include "tests/strongsolver/BruteForce.h"

namespace hm {
namespace {

using namespace brute;

struct Verdicts {
    int dead = 0;    // positions the sealed test calls dead
    int beyond = 0;  // of them, those the plain freeze test with its shut goals lets pass
};

// The layout has its boxes on the goals. Every placement of the level's box count, every
// square of the man, each box taken as the one just pushed: whenever the sealed test (with
// the shut-goal test on the frozen boxes it finds on goals) calls a position dead,
// exhaustive search must find it unsolvable.
Verdicts CheckAgainstBruteForce(const std::string& layout) {
    const TinyLevel tiny = ReadTinyLevel(layout);
    const strong::Level& level = tiny.level;
    strong::SealedFreeze sealed(level);
    strong::Freeze freeze(level);
    strong::ShutGoals shutGoals(level);
    std::vector<uint8_t> boxAt(level.squares, 0);
    std::map<std::pair<std::set<int>, int>, bool> solvable;
    Verdicts verdicts;
    for (const std::set<int>& boxes : Placements(tiny.floor, level.boxCount)) {
        for (int b : boxes) boxAt[b] = 1;
        for (int man : tiny.floor) {
            if (boxes.count(man)) continue;
            for (int pushed : boxes) {
                const bool dead =
                    sealed.FrozenOffGoal(boxAt.data(), strong::Square(pushed),
                                         strong::Square(man)) ||
                    (!sealed.Group().empty() && shutGoals.Dead(boxAt.data(), sealed.Group()));
                if (!dead) continue;
                ++verdicts.dead;
                const bool plain =
                    freeze.FrozenOffGoal(boxAt.data(), strong::Square(pushed)) ||
                    (!freeze.Group().empty() && shutGoals.Dead(boxAt.data(), freeze.Group()));
                verdicts.beyond += plain ? 0 : 1;
                const int smallest = SmallestReach(tiny.tiny, boxes, man, nullptr);
                auto [it, added] = solvable.try_emplace({boxes, smallest}, false);
                if (added) it->second = BruteSolvable(tiny.tiny, boxes, smallest);
                EXPECT_FALSE(it->second)
                    << layout << "solvable position called dead: boxes at " << *boxes.begin()
                    << "..., man at " << man << ", pushed " << pushed;
            }
        }
        for (int b : boxes) boxAt[b] = 0;
    }
    return verdicts;
}

TEST(SealedFreezeTest, NeverCallsASolvablePositionDeadAndFindsClosedDiagonals) {
    // Open rooms whose corners and pillars close diagonals of boxes.
    for (const char* layout : {"#######\n"
                               "#@    #\n"
                               "#  *  #\n"
                               "# * * #\n"
                               "#     #\n"
                               "#######\n",
                               "#######\n"
                               "#@  * #\n"
                               "# #   #\n"
                               "#  *# #\n"
                               "#*   *#\n"
                               "#######\n"}) {
        const Verdicts v = CheckAgainstBruteForce(layout);
        EXPECT_GT(v.beyond, 0) << layout;
    }
}

}  // namespace
}  // namespace hm
