#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "strongsolver/Level.h"
#include "strongsolver/PullFreeze.h"
#include "tests/strongsolver/BruteForce.h"

namespace hm {
namespace {

using namespace brute;

struct Verdicts {
    int dead = 0;       // positions the test calls dead
    int walledOff = 0;  // of them, those whose frozen boxes all stand on start squares
};

Verdicts CheckAgainstBruteForce(const std::string& layout) {
    const TinyLevel tiny = ReadTinyLevel(layout);
    const std::vector<uint8_t> startSquare = StartSquares(tiny.level);
    strong::PullFreeze freeze(tiny.level, startSquare.data());
    Verdicts verdicts;
    verdicts.dead = CheckPullVerdicts(
        tiny, layout, [&](const uint8_t* boxAt, strong::Square pulled, strong::Square man) {
            if (!freeze.Dead(boxAt, pulled, man)) return false;
            bool allOnStart = true;
            for (int s : freeze.Group()) allOnStart = allOnStart && startSquare[s];
            verdicts.walledOff += allOnStart ? 1 : 0;
            return true;
        });
    return verdicts;
}

TEST(PullFreezeTest, NeverCallsAPositionDeadThatPullsTakeBackToTheStart) {
    const struct {
        const char* layout;
        bool walledOff;  // some verdict comes from the man shut off the start man's square
    } cases[] = {
        // A room three squares high: a box in its middle row can only be pulled along
        // the row.
        {"########\n"
         "#@  .  #\n"
         "# $$$  #\n"
         "#  ..  #\n"
         "########\n",
         false},
        // Pillars and a pocket that boxes on their start squares can close for good.
        {"#######\n"
         "##@# ##\n"
         "#  $  #\n"
         "# $ $.#\n"
         "#.  # #\n"
         "##  . #\n"
         "#######\n",
         false},
        // Four boxes, a pillar and a three-high room: groups frozen against each other.
        {"#########\n"
         "#. @ $  #\n"
         "# $#. $ #\n"
         "#  $ .. #\n"
         "#########\n",
         false},
        // The start man in a dead end whose mouth two start boxes shut: pulled back onto
        // their squares with the man outside, they can never let him in.
        {"#######\n"
         "#@$$ ##\n"
         "####  #\n"
         "#  .. #\n"
         "#######\n",
         true},
    };
    for (const auto& c : cases) {
        const Verdicts v = CheckAgainstBruteForce(c.layout);
        EXPECT_GT(v.dead, 0) << c.layout;
        if (c.walledOff) {
            EXPECT_GT(v.walledOff, 0) << c.layout;
        }
    }
}

}  // namespace
}  // namespace hm
