#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "strongsolver/Level.h"
#include "strongsolver/PackingOrder.h"
#include "tests/strongsolver/BruteForce.h"

namespace hm {
namespace {

using namespace brute;

// Whether one box standing on `from` can be pushed onto `goal`, the boxes of `fixed`
// standing still, the man starting on any free square: every (box, man) pair walked.
bool OneBoxReaches(const strong::Level& level, const std::vector<uint8_t>& fixed, int from,
                   int goal) {
    const int n = level.squares;
    std::vector<uint8_t> seen(static_cast<size_t>(n) * n, 0);
    std::deque<std::pair<int, int>> queue;
    for (int man = 0; man < n; ++man)
        if (!level.wall[man] && !fixed[man] && man != from) {
            seen[static_cast<size_t>(from) * n + man] = 1;
            queue.emplace_back(from, man);
        }
    while (!queue.empty()) {
        const auto [box, man] = queue.front();
        queue.pop_front();
        if (box == goal) return true;
        for (int d = 0; d < strong::DIRS; ++d) {
            const int step = man + level.step[d];
            if (level.wall[step] || fixed[step]) continue;
            int nextBox = box, nextMan = step;
            if (step == box) {
                nextBox = box + level.step[d];
                if (level.wall[nextBox] || fixed[nextBox]) continue;
            }
            uint8_t& mark = seen[static_cast<size_t>(nextBox) * n + nextMan];
            if (mark) continue;
            mark = 1;
            queue.emplace_back(nextBox, nextMan);
        }
    }
    return false;
}

// Whether some box from a start square off the goals can be pushed onto `goal` past the
// boxes of `fixed`.
bool FromTheStart(const strong::Level& level, const std::vector<uint8_t>& fixed, int goal) {
    for (int s : level.startBoxes)
        if (!level.goal[s] && OneBoxReaches(level, fixed, s, goal)) return true;
    return false;
}

// Goal rooms whose floor off the goals lies partly inside the room: a box taken out to
// that floor alone has not shown that a box from outside can come in.
const char* const ROOMS[] = {
    // A goal corridor with a pocket beside its far end: a box pulled off the far goal
    // into the pocket has not come in from the start.
    "##########\n"
    "#  ...   #\n"
    "####$ $  #\n"
    "#   $ @  #\n"
    "##########\n",
    // A goal corridor with a pocket above its far end, entered from the right.
    "#########\n"
    "# #######\n"
    "# ...   #\n"
    "### $ $ #\n"
    "#  $ @  #\n"
    "#########\n",
    // Goals round a floor square inside the room, the entrance below.
    "#######\n"
    "#.. ..#\n"
    "#.   .#\n"
    "##   ##\n"
    "# $$$ #\n"
    "# $@$$#\n"
    "#######\n",
    // Two columns of goals beside a corridor entered from its middle.
    "########\n"
    "#.. ####\n"
    "#..    #\n"
    "#.. # $#\n"
    "#.  #$ #\n"
    "## $$$ #\n"
    "#  $ $@#\n"
    "########\n",
    // A goal square in a corner with a dead-end nook beside it.
    "#######\n"
    "#.. ###\n"
    "#..  ##\n"
    "##   $#\n"
    "# $$$ #\n"
    "#  @  #\n"
    "#######\n",
};

// Every goal of a complete order takes a box from the start, the goals before it filled
// and no other box on the level.
TEST(PackingOrderTest, EveryGoalTakesABoxFromTheStartInTurn) {
    for (const char* layout : ROOMS) {
        const TinyLevel tiny = ReadTinyLevel(layout);
        const strong::Level& level = tiny.level;
        const strong::PackingOrder order(level);
        ASSERT_TRUE(order.Complete()) << layout;
        std::vector<uint8_t> fixed(level.squares, 0);
        for (int goal : order.Order()) {
            EXPECT_TRUE(FromTheStart(level, fixed, goal))
                << layout << "goal " << goal << " cannot be filled in turn";
            fixed[goal] = 1;
        }
    }
}

// Boxes on any set of goals: those not in the way count as packed, the others as in out of
// turn; where none is in the way, the first empty goal of the order still takes a box from
// the start, and a box on it keeps every packed box packed.
TEST(PackingOrderTest, GoalsOutOfTurnAreInTheWayOfAnEmptyGoal) {
    for (const char* layout : ROOMS) {
        const TinyLevel tiny = ReadTinyLevel(layout);
        const strong::Level& level = tiny.level;
        const strong::PackingOrder order(level);
        const std::vector<int>& goals = order.Order();
        ASSERT_LT(goals.size(), 16u);
        std::vector<uint8_t> boxAt(level.squares, 0);
        for (uint32_t set = 0; set < (1u << goals.size()); ++set) {
            int filled = 0, inWay = 0, first = -1;
            for (size_t k = 0; k < goals.size(); ++k) {
                boxAt[goals[k]] = (set >> k) & 1;
                filled += boxAt[goals[k]];
                if (!boxAt[goals[k]] && first < 0) first = goals[k];
            }
            for (int g : goals) inWay += boxAt[g] && order.InWay(g, boxAt.data());
            EXPECT_EQ(order.Packed(boxAt.data()), filled - inWay) << layout << set;
            EXPECT_EQ(order.OutOfTurn(boxAt.data()), inWay) << layout << set;
            // A full prefix of the order has nothing in the way.
            if (set == (1u << filled) - 1) {
                EXPECT_EQ(inWay, 0) << layout << set;
            }
            if (inWay > 0 || first < 0) continue;
            EXPECT_TRUE(FromTheStart(level, boxAt, first)) << layout << set;
            const int packed = order.Packed(boxAt.data());
            boxAt[first] = 1;
            EXPECT_GE(order.Packed(boxAt.data()), packed + 1) << layout << set;
            boxAt[first] = 0;
        }
        std::fill(boxAt.begin(), boxAt.end(), 0);
    }
}

}  // namespace
}  // namespace hm
