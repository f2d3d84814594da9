#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "strongsolver/Budget.h"
#include "strongsolver/Level.h"
#include "strongsolver/PullCluster.h"
#include "strongsolver/PullDeadlocks.h"
#include "strongsolver/PullFreeze.h"
#include "tests/strongsolver/BruteForce.h"

namespace hm {
namespace {

using namespace brute;

// Every position that pulls of `boxes` alone reach from the man's square, with no
// pruning at all: true when one holds every box on a start square.
bool BrutePullsReachStarts(const TinyLevel& tiny, const std::vector<uint8_t>& startSquare,
                           const std::set<int>& boxes, int man) {
    const strong::Level& level = tiny.level;
    std::set<std::pair<std::set<int>, int>> seen;
    std::vector<std::pair<std::set<int>, int>> queue{
        {boxes, SmallestReach(tiny.tiny, boxes, man, nullptr)}};
    seen.insert(queue[0]);
    std::vector<char> area;
    for (size_t n = 0; n < queue.size(); ++n) {
        const auto [b, m] = queue[n];
        bool all = true;
        for (int x : b) all = all && startSquare[x];
        if (all) return true;
        SmallestReach(tiny.tiny, b, m, &area);
        for (int from : b)
            for (int d = 0; d < strong::DIRS; ++d) {
                const int to = from + level.step[d], back = to + level.step[d];
                if (!area[to] || level.wall[back] || b.count(back)) continue;
                std::set<int> c = b;
                c.erase(from);
                c.insert(to);
                const std::pair<std::set<int>, int> child{
                    c, SmallestReach(tiny.tiny, c, back, nullptr)};
                if (seen.insert(child).second) queue.push_back(child);
            }
    }
    return false;
}

// The test over a few boxes alone, on every placement of one to three boxes and every
// square of the man of levels with more start squares than that: it may give up, but
// when it calls boxes dead, no pulls may bring them all onto start squares.
TEST(PullDeadlocksTest, TheTestOverAFewBoxesAgreesWithEveryPullSequence) {
    const char* layouts[] = {
        "########\n"
        "#@  .  #\n"
        "# $$$  #\n"
        "#  ..  #\n"
        "########\n",
        "#######\n"
        "##@# ##\n"
        "#  $  #\n"
        "# $ $.#\n"
        "#.  # #\n"
        "##  . #\n"
        "#######\n",
        "########\n"
        "#@ $ $ #\n"
        "#  ##  #\n"
        "#. #  .#\n"
        "########\n",
    };
    for (const char* layout : layouts) {
        const TinyLevel tiny = ReadTinyLevel(layout);
        const strong::Level& level = tiny.level;
        const std::vector<uint8_t> startSquare = StartSquares(level);
        strong::PullCluster cluster(level, startSquare.data(), 100);
        int dead = 0;
        for (int count = 1; count <= 3; ++count)
            for (const std::set<int>& boxes : Placements(tiny.floor, count))
                for (int man : tiny.floor) {
                    if (boxes.count(man)) continue;
                    const std::vector<uint16_t> list(boxes.begin(), boxes.end());
                    if (!cluster.Dead(list.data(), count, strong::Square(man))) continue;
                    ++dead;
                    EXPECT_FALSE(BrutePullsReachStarts(tiny, startSquare, boxes, man))
                        << layout << count << " boxes from " << *boxes.begin() << ", man at " << man
                        << ": called dead, but pulls bring them onto start squares";
                }
        EXPECT_GT(dead, 0) << layout;
    }
}

struct Verdicts {
    int dead = 0;      // positions the learned deadlocks call dead
    int beyond = 0;    // of them, those the freeze test lets pass
    int patterns = 0;  // patterns the table holds at the end
};

// All through one table that learns as it goes.
Verdicts CheckAgainstBruteForce(const std::string& layout) {
    const TinyLevel tiny = ReadTinyLevel(layout);
    const std::vector<uint8_t> startSquare = StartSquares(tiny.level);
    strong::Budget budget(int64_t{1} << 30);
    strong::PullDeadlocks deadlocks(tiny.level, startSquare.data(), budget);
    strong::PullFreeze freeze(tiny.level, startSquare.data());
    Verdicts verdicts;
    verdicts.dead = CheckPullVerdicts(
        tiny, layout, [&](const uint8_t* boxAt, strong::Square pulled, strong::Square man) {
            if (!deadlocks.Dead(boxAt, pulled, man)) return false;
            if (!freeze.Dead(boxAt, pulled, man)) ++verdicts.beyond;
            return true;
        });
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
