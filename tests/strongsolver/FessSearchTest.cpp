#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/Xsb.h"
#include "document/Lurd.h"
#include "solver4/ResultCodes.h"
#include "strongsolver/Features.h"
#include "strongsolver/Level.h"
#include "strongsolver/PackingOrder.h"
#include "strongsolver/Position.h"
#include "strongsolver/Rooms.h"
#include "strongsolver/StrongSolver.h"
#include "tests/strongsolver/BruteForce.h"

namespace hm {
namespace {

using namespace brute;

// Microban levels (David W. Skinner) and a goal corridor.
const char* const LEVELS[] = {
    "####\n# .#\n#  ###\n#*@  #\n#  $ #\n#  ###\n####\n",
    "  ####\n###  ####\n#     $ #\n# #  #$ #\n# . .#@ #\n#########\n",
    "      #####\n      #.  #\n      #.# #\n#######.# #\n# @ $ $ $ #\n# # # # ###\n"
    "#       #\n#########\n",
    "####\n#  ####\n# . . #\n# $$#@#\n##    #\n ######\n",
    " #######\n##     ##\n#  $ $  #\n# $ $ $ #\n## ### ####\n #@  .....#\n ##     ###\n"
    "  #######\n",
    "#####\n#   ###\n# #$  #\n# $   #\n# $ $ #\n# $#  #\n#  @###\n## ########\n#      ...#\n"
    "#         #\n########..#\n       ####\n",
    "########\n#....  #\n####   #\n#   $$ #\n#  $$ @#\n#      #\n########\n",
};

// The feature-space search alone solves each level with an answer of single pushes that
// replays to solved, and a second run stores the same states.
TEST(FessSearchTest, SolvesLevelsAloneWithReplayableAnswersAndTheSameStatesEachRun) {
    for (const char* text : LEVELS) {
        const GBoard level = ReadLevel(text);
        int64_t states[2] = {};
        std::string lurd[2];
        for (int run = 0; run < 2; ++run) {
            StrongSolver solver;
            solver.settings.strategy = "fess";
            solver.settings.maxStates = 1000000;
            BoardArray answer;
            ASSERT_EQ(solver.Solve(level, BoardWidth, BoardHeight, answer), RESULT_OK) << text;
            states[run] = solver.Stats().states;
            const LurdText got = BuildLurd(answer, level.manX, level.manY);
            EXPECT_TRUE(got.AllStraightPushes()) << text;
            BoardArray replay;
            EXPECT_EQ(ReplayLurd(replay, level, got.text).code, LURD_OK) << text << got.text;
            lurd[run] = got.text;
        }
        EXPECT_EQ(states[0], states[1]) << text;
        EXPECT_EQ(lurd[0], lurd[1]) << text;
    }
}

// A square by its column and row in a tiny level.
int At(const strong::Level& level, int x, int y) {
    return y * level.width + x;
}

TEST(FessSearchTest, PackingOrdersOfTinyGoalRoomsFillTheBackFirst) {
    struct Case {
        const char* layout;
        std::vector<std::pair<int, int>> fill;  // (column, row) of each goal, first filled first
        // Packing with a box on the last goal alone, then with one on the first as well.
        int packedLast, packedBoth;
    };
    const Case cases[] = {
        // A goal corridor open at its right end and below its last goal: from the far end.
        {"########\n"
         "#....  #\n"
         "####   #\n"
         "#  $$$$#\n"
         "#@     #\n"
         "########\n",
         {{1, 1}, {2, 1}, {3, 1}, {4, 1}},
         0,
         1},
        // A square of four goals in a corner: the corner first; of the goals beside the
        // open floor, the one taken out last is filled second.
        {"######\n"
         "#..  #\n"
         "#..  #\n"
         "#  $$#\n"
         "# @$$#\n"
         "######\n",
         {{1, 1}, {2, 2}, {1, 2}, {2, 1}},
         1,
         2},
        // An L of goals with a dead end at the top: the dead end first, and the goal
        // beside the open floor in the middle of the L last, pushed in from the side.
        {"######\n"
         "#.####\n"
         "#. $ #\n"
         "#..$ #\n"
         "##$$@#\n"
         "######\n",
         {{1, 1}, {1, 3}, {2, 3}, {1, 2}},
         0,
         2},
    };
    for (const Case& c : cases) {
        const TinyLevel tiny = ReadTinyLevel(c.layout);
        const strong::PackingOrder order(tiny.level);
        EXPECT_TRUE(order.Complete()) << c.layout;
        std::vector<int> expected;
        for (const auto& [x, y] : c.fill) expected.push_back(At(tiny.level, x, y));
        EXPECT_EQ(order.Order(), expected) << c.layout;
        ASSERT_EQ(order.Areas().size(), 1u) << c.layout;
        EXPECT_EQ(order.Areas()[0], expected) << c.layout;
        // Packing counts a goal filled out of turn only where it leaves the earlier goals'
        // ways in open: in the corridor the last goal is on every earlier goal's way, in the
        // L on the way to the dead end alone, in the square on none.
        std::vector<uint8_t> boxAt(tiny.level.squares, 0);
        boxAt[expected.back()] = 1;
        EXPECT_EQ(order.Packed(boxAt.data()), c.packedLast) << c.layout;
        boxAt[expected.front()] = 1;
        EXPECT_EQ(order.Packed(boxAt.data()), c.packedBoth) << c.layout;
        EXPECT_EQ(order.Next(0, boxAt.data()), expected[1]) << c.layout;
    }
}

// Two rooms joined by a corridor with a bend: the corridor is one link, and the rooms'
// corners are no passages.
TEST(FessSearchTest, RoomsAreJoinedByTheirCorridorsOnly) {
    const TinyLevel tiny = ReadTinyLevel(
        "##########\n"
        "#   ######\n"
        "# $      #\n"
        "#@  #### #\n"
        "#.  ##   #\n"
        "##### $. #\n"
        "##########\n");
    const strong::Level& level = tiny.level;
    const strong::Rooms rooms(level);
    EXPECT_EQ(rooms.RoomCount(), 2);
    EXPECT_EQ(rooms.LinkCount(), 1);
    EXPECT_GE(rooms.LinkOf(At(level, 5, 2)), 0);
    EXPECT_EQ(rooms.LinkOf(At(level, 5, 2)), rooms.LinkOf(At(level, 8, 3)));
    EXPECT_EQ(rooms.LinkOf(At(level, 1, 1)), -1);  // a room's corner
    EXPECT_EQ(rooms.LinkOf(At(level, 8, 4)), -1);
    std::vector<uint8_t> scratch(rooms.LinkCount(), 0);
    const uint16_t boxes[] = {static_cast<uint16_t>(At(level, 5, 2)),
                              static_cast<uint16_t>(At(level, 8, 2)),
                              static_cast<uint16_t>(At(level, 2, 2))};
    EXPECT_EQ(rooms.BlockedLinks(boxes, 3, scratch), 1);
    EXPECT_EQ(rooms.BlockedLinks(boxes + 2, 1, scratch), 0);
}

// The children's features, worked out from their parent's, against a fresh measure: every
// placement of the boxes, every box moved to every free square, on levels with goal areas
// of one and of several goals and links between rooms.
TEST(FessSearchTest, ChildFeaturesFromTheParentsMatchAFreshMeasure) {
    const char* const layouts[] = {
        "##########\n"
        "#   ######\n"
        "# $ @    #\n"
        "#.  #### #\n"
        "#.$ ##   #\n"
        "##### $. #\n"
        "##########\n",
        "########\n"
        "#.. #  #\n"
        "#.$ $  #\n"
        "### ## #\n"
        "#  $ @ #\n"
        "########\n",
    };
    for (const char* layout : layouts) {
        const TinyLevel tiny = ReadTinyLevel(layout);
        const strong::Level& level = tiny.level;
        ASSERT_EQ(level.boxCount, 3) << layout;
        const strong::PackingOrder order(level);
        const strong::Rooms rooms(level);
        strong::FeatureMeter meter(level, order, rooms);
        strong::FeatureMeter fresh(level, order, rooms);
        strong::Position pos(level);
        std::vector<int> floor;
        for (int s = 0; s < level.squares; ++s)
            if (!level.wall[s]) floor.push_back(s);
        for (const std::set<int>& placement : Placements(floor, 3)) {
            std::vector<uint16_t> boxes(placement.begin(), placement.end());
            for (int b : boxes) pos.PutBox(strong::Square(b));
            meter.Parent(pos, boxes.data());
            for (size_t i = 0; i < boxes.size(); ++i) {
                const int from = boxes[i];
                for (int to : floor) {
                    if (placement.count(to)) continue;
                    pos.MoveBox(strong::Square(from), strong::Square(to));
                    boxes[i] = static_cast<uint16_t>(to);
                    const strong::Features got = meter.Child(pos, from, to);
                    const strong::Features want = fresh.Measure(pos, boxes.data());
                    ASSERT_EQ(got.packing, want.packing) << layout << from << " " << to;
                    ASSERT_EQ(got.connectivity, want.connectivity) << layout << from << " " << to;
                    ASSERT_EQ(got.roomConnectivity, want.roomConnectivity)
                        << layout << from << " " << to;
                    ASSERT_EQ(got.outOfPlan, want.outOfPlan) << layout << from << " " << to;
                    boxes[i] = static_cast<uint16_t>(from);
                    pos.MoveBox(strong::Square(to), strong::Square(from));
                }
            }
            for (int b : boxes) pos.TakeBox(strong::Square(b));
        }
    }
}

}  // namespace
}  // namespace hm
