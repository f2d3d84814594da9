#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "strongsolver/Budget.h"
#include "strongsolver/Level.h"
#include "strongsolver/PullDeadlocks.h"
#include "strongsolver/PullFreeze.h"
#include "tests/strongsolver/BruteForce.h"

namespace hm {
namespace {

using namespace brute;

struct Verdicts {
    int dead = 0;      // positions the learned deadlocks call dead
    int beyond = 0;    // of them, those the freeze test lets pass
    int patterns = 0;  // patterns the table holds at the end
};

// Every placement of the level's box count, every square of the man, each box taken as
// the one just pulled, all through one table that learns as it goes: whenever it calls a
// position dead, no sequence of pulls may lead from it back to the start position. A
// pull is a push played backwards, so those positions are exactly the ones the start
// reaches by pushes (every push, no pruning, the man reduced to his area's smallest
// square).
Verdicts CheckAgainstBruteForce(const std::string& layout) {
    const TinyLevel tiny = ReadTinyLevel(layout);
    const strong::Level& level = tiny.level;
    std::vector<uint8_t> startSquare(level.squares, 0);
    std::set<int> start;
    for (int s : level.startBoxes) {
        startSquare[s] = 1;
        start.insert(s);
    }
    std::set<std::pair<std::set<int>, int>> alive;
    BrutePushWalk(
        tiny.tiny, start, level.startMan, [](const std::set<int>&) { return false; }, &alive);
    strong::Budget budget(int64_t{1} << 30);
    strong::PullDeadlocks deadlocks(level, startSquare.data(), budget);
    strong::PullFreeze freeze(level, startSquare.data());
    std::vector<uint8_t> boxAt(level.squares, 0);
    Verdicts verdicts;
    for (const std::set<int>& boxes : Placements(tiny.floor, level.boxCount)) {
        for (int b : boxes) boxAt[b] = 1;
        for (int man : tiny.floor) {
            if (boxes.count(man)) continue;
            for (int pulled : boxes) {
                if (!deadlocks.Dead(boxAt.data(), strong::Square(pulled), strong::Square(man)))
                    continue;
                ++verdicts.dead;
                if (!freeze.Dead(boxAt.data(), strong::Square(pulled), strong::Square(man)))
                    ++verdicts.beyond;
                const int smallest = SmallestReach(tiny.tiny, boxes, man, nullptr);
                EXPECT_FALSE(alive.count({boxes, smallest}))
                    << layout << "position that pulls take back to the start called dead: "
                    << "boxes at " << *boxes.begin() << "..., man at " << man << ", pulled "
                    << pulled;
            }
        }
        for (int b : boxes) boxAt[b] = 0;
    }
    verdicts.patterns = deadlocks.Patterns();
    return verdicts;
}

TEST(PullDeadlocksTest, LearnedPatternsNeverCallAPositionDeadThatPullsTakeBackToTheStart) {
    const char* layouts[] = {
        // A room three squares high: a box in its middle row can only be pulled along
        // the row.
        "########\n"
        "#@  .  #\n"
        "# $$$  #\n"
        "#  ..  #\n"
        "########\n",
        // Pillars and a pocket that boxes on their start squares can close for good.
        "#######\n"
        "##@# ##\n"
        "#  $  #\n"
        "# $ $.#\n"
        "#.  # #\n"
        "##  . #\n"
        "#######\n",
        // Four boxes, a pillar and a three-high room.
        "#########\n"
        "#. @ $  #\n"
        "# $#. $ #\n"
        "#  $ .. #\n"
        "#########\n",
        // The start man in a dead end whose mouth two start boxes shut.
        "#######\n"
        "#@$$ ##\n"
        "####  #\n"
        "#  .. #\n"
        "#######\n",
        // A side pocket two wide: boxes pulled into it together shut each other in.
        "########\n"
        "#@ $ $ #\n"
        "#  ##  #\n"
        "#. #  .#\n"
        "########\n",
    };
    for (const char* layout : layouts) {
        const Verdicts v = CheckAgainstBruteForce(layout);
        EXPECT_GT(v.beyond, 0) << layout << "no verdict beyond the freeze test";
        EXPECT_GT(v.patterns, 0) << layout;
    }
}

}  // namespace
}  // namespace hm
