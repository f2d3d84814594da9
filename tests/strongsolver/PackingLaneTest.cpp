#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "strongsolver/GoalMacro.h"
#include "strongsolver/Level.h"
#include "strongsolver/PackingLane.h"
#include "tests/strongsolver/BruteForce.h"

namespace hm {
namespace {

using namespace brute;

// A goal corridor entered at its right end, the boxes in the room below.
const char* const CORRIDOR_ROOM =
    "#########\n"
    "#...    #\n"
    "####    #\n"
    "#  $ $  #\n"
    "#   @$  #\n"
    "#########\n";

// A position on the level's walls and goals, from XSB rows: its boxes and the man's area.
struct Placed {
    std::vector<uint8_t> boxAt, manArea;
};

Placed Place(const strong::Level& level, const std::string& rows) {
    Placed p{std::vector<uint8_t>(level.squares, 0), std::vector<uint8_t>(level.squares, 0)};
    std::istringstream in(rows);
    std::string line;
    int man = -1;
    for (int y = 0; std::getline(in, line); ++y)
        for (int x = 0; x < static_cast<int>(line.size()); ++x) {
            const int s = y * level.width + x;
            if (line[x] == '$' || line[x] == '*') p.boxAt[s] = 1;
            if (line[x] == '@' || line[x] == '+') man = s;
        }
    std::vector<int> stack{man};
    p.manArea[man] = 1;
    while (!stack.empty()) {
        const int s = stack.back();
        stack.pop_back();
        for (int d = 0; d < strong::DIRS; ++d) {
            const int n = s + level.step[d];
            if (level.wall[n] || p.boxAt[n] || p.manArea[n]) continue;
            p.manArea[n] = 1;
            stack.push_back(n);
        }
    }
    return p;
}

// Each lane starts beside its area, ends on its step's goal, and its pushes replay one
// square at a time with the goals filled before it standing and the man on floor behind
// the box.
TEST(PackingLaneTest, EveryLaneIsAWayInForItsStep) {
    const char* const layouts[] = {
        CORRIDOR_ROOM,
        // Entered from the corridor's open end and from below its mouth.
        "#######\n"
        "#...  #\n"
        "###   #\n"
        "# $$$ #\n"
        "#    @#\n"
        "#######\n",
        // A room of six goals in a corner, open on two sides.
        "#########\n"
        "#...    #\n"
        "#...    #\n"
        "#   $$$ #\n"
        "#  $$$ @#\n"
        "#########\n",
    };
    for (const char* layout : layouts) {
        const TinyLevel tiny = ReadTinyLevel(layout);
        const strong::Level& level = tiny.level;
        const strong::GoalMacro macro(level);
        const strong::PackingLane lane(level, macro);
        ASSERT_EQ(macro.Orders().size(), 1u) << layout;
        ASSERT_TRUE(lane.Any()) << layout;
        const std::vector<int>& order = macro.Orders()[0];
        std::vector<uint8_t> filled(level.squares, 0);
        for (size_t k = 0; k < order.size(); ++k) {
            const std::vector<int>& way = lane.Lane(0, k);
            ASSERT_GE(way.size(), 2u) << layout;
            EXPECT_FALSE(level.goal[way.front()]) << layout;
            EXPECT_EQ(way.back(), order[k]) << layout;
            for (size_t j = 0; j + 1 < way.size(); ++j) {
                const int step = way[j + 1] - way[j];
                const int man = way[j] - step;
                EXPECT_TRUE(step == 1 || step == -1 || step == level.width || step == -level.width);
                EXPECT_FALSE(level.wall[man] || filled[man] || filled[way[j + 1]]) << layout;
            }
            filled[order[k]] = 1;
        }
    }
}

// Whether the box on `from` can be pushed onto `goal`, the man starting on `man` and the
// boxes of `fixed` standing still: every (box, man) pair walked.
bool Pushes(const strong::Level& level, const std::vector<uint8_t>& fixed, int from, int man,
            int goal) {
    const int n = level.squares;
    std::vector<uint8_t> seen(static_cast<size_t>(n) * n, 0);
    std::vector<std::pair<int, int>> queue{{from, man}};
    seen[static_cast<size_t>(from) * n + man] = 1;
    for (size_t head = 0; head < queue.size(); ++head) {
        const auto [box, at] = queue[head];
        if (box == goal) return true;
        for (int d = 0; d < strong::DIRS; ++d) {
            const int step = at + level.step[d];
            if (level.wall[step] || fixed[step]) continue;
            const int nextBox = step == box ? box + level.step[d] : box;
            if (level.wall[nextBox] || fixed[nextBox]) continue;
            uint8_t& mark = seen[static_cast<size_t>(nextBox) * n + step];
            if (!mark) {
                mark = 1;
                queue.emplace_back(nextBox, step);
            }
        }
    }
    return false;
}

// A goal filled out of turn that stands on no lane of an earlier empty goal leaves the next
// goal's lane open: with the goals before it and that goal filled, the box on the lane's
// entrance still goes in from where the lane's first push needs the man. The spare goal the
// box moves in fill order may fill is the first such goal after the next one.
TEST(PackingLaneTest, GoalsOffTheEarlierLanesLeaveTheNextStepOpen) {
    const char* const layouts[] = {
        CORRIDOR_ROOM,
        "#########\n"
        "#...    #\n"
        "#...    #\n"
        "#   $$$ #\n"
        "#  $$$ @#\n"
        "#########\n",
        "########\n"
        "#..  ..#\n"
        "#.    .#\n"
        "###  ###\n"
        "# $$$$ #\n"
        "#  $@$ #\n"
        "########\n",
    };
    for (const char* layout : layouts) {
        const TinyLevel tiny = ReadTinyLevel(layout);
        const strong::Level& level = tiny.level;
        const strong::GoalMacro macro(level);
        const strong::PackingLane lane(level, macro);
        ASSERT_GE(macro.Orders().size(), 1u) << layout;
        for (size_t area = 0; area < macro.Orders().size(); ++area) {
            const std::vector<int>& order = macro.Orders()[area];
            std::vector<uint8_t> boxAt(level.squares, 0);
            for (size_t k = 0; k < order.size(); ++k) {
                const std::vector<int>& way = lane.Lane(static_cast<int>(area), k);
                int spare = -1;
                for (size_t later = k + 1; later < order.size(); ++later) {
                    const int g = order[later];
                    if (lane.InWay(g, boxAt.data())) continue;
                    if (spare < 0) spare = g;
                    ASSERT_GE(way.size(), 2u) << layout;
                    boxAt[g] = 1;
                    EXPECT_TRUE(Pushes(level, boxAt, way[0], 2 * way[0] - way[1], order[k]))
                        << layout << "goal " << g << " closes step " << k;
                    boxAt[g] = 0;
                }
                const strong::Square expected =
                    spare < 0 ? strong::Square::None() : strong::Square(spare);
                EXPECT_EQ(lane.Spare(static_cast<int>(area), boxAt.data()), expected) << layout;
                boxAt[order[k]] = 1;
            }
        }
    }
}

// The boxes the lanes count out of plan: parked on the man's square for a push of the
// next box, a next box the man cannot get behind, a box on a later goal of the lane.
// A box ready on the entrance, or boxes off the lane, count for nothing.
TEST(PackingLaneTest, BoxesInTheWayOfTheNextPushesAreOutOfPlan) {
    const TinyLevel tiny = ReadTinyLevel(CORRIDOR_ROOM);
    const strong::Level& level = tiny.level;
    const strong::GoalMacro macro(level);
    const strong::PackingLane lane(level, macro);
    const struct {
        const char* rows;
        int outOfPlan;
    } cases[] = {
        {CORRIDOR_ROOM, 0},
        // Ready on the entrance, the man free to push it in; another waits further back.
        {"#########\n#...$ $ #\n####    #\n#     @ #\n#    $  #\n#########\n", 0},
        // A box on the square the man must push the entrance's box from.
        {"#########\n#...$$  #\n####    #\n#     @ #\n#    $  #\n#########\n", 1},
        // That square shut off from the man.
        {"#########\n#...$ $ #\n####@$  #\n#       #\n#       #\n#########\n", 1},
        // A box on a goal past the empty first one, in the way of every push of the step.
        {"#########\n#.*.    #\n####    #\n#  $ $@ #\n#       #\n#########\n", 1},
        // The first goal filled: the next step's man square taken.
        {"#########\n#*.. $  #\n####    #\n#  $ @  #\n#       #\n#########\n", 1},
        // No box on the lane, the entrance's man square taken.
        {"#########\n#... $  #\n####    #\n#  $ @$ #\n#       #\n#########\n", 1},
    };
    for (const auto& c : cases) {
        const Placed p = Place(level, c.rows);
        EXPECT_EQ(lane.OutOfPlan(p.boxAt.data(),
                                 [&](strong::Square s) { return p.manArea[s.Index()] != 0; }),
                  c.outOfPlan)
            << c.rows;
    }
}

}  // namespace
}  // namespace hm
