#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "strongsolver/BoxPath.h"
#include "strongsolver/GoalMacro.h"
#include "strongsolver/Level.h"
#include "tests/strongsolver/BruteForce.h"

namespace hm {
namespace {

using namespace brute;

// A goal room open on one side: filled column by column from the far wall.
const char* const OPEN_ROOM =
    "########\n"
    "#..    #\n"
    "#..  $ #\n"
    "#..$ $ #\n"
    "####$$ #\n"
    "#  @ $ #\n"
    "########\n";

// The squares some box can be pushed to from its start square, the others left aside.
std::vector<uint8_t> PushedTo(const strong::Level& level) {
    std::vector<uint8_t> reached(level.squares, 0);
    std::vector<int> stack(level.startBoxes.begin(), level.startBoxes.end());
    for (int b : stack) reached[b] = 1;
    while (!stack.empty()) {
        const int s = stack.back();
        stack.pop_back();
        for (int d = 0; d < strong::DIRS; ++d) {
            const int to = s + level.step[d];
            if (level.wall[to] || level.wall[s - level.step[d]] || reached[to]) continue;
            reached[to] = 1;
            stack.push_back(to);
        }
    }
    return reached;
}

// Filling an area's goals in its order, with the goals filled before in place and no other
// box on the level, each goal must take a box pushed in from some square next to the area
// that a box can get to from the start.
void CheckOrdersFill(const std::string& layout, size_t areas) {
    const TinyLevel tiny = ReadTinyLevel(layout);
    const strong::Level& level = tiny.level;
    strong::GoalMacro macro(level);
    ASSERT_EQ(macro.Orders().size(), areas) << layout;
    strong::BoxPath mover(level);
    const std::vector<uint8_t> pushedTo = PushedTo(level);
    std::vector<uint8_t> boxAt(level.squares, 0);
    std::vector<int> squares;
    for (size_t area = 0; area < areas; ++area) {
        const std::vector<int>& order = macro.Orders()[area];
        ASSERT_GE(order.size(), 2u);
        std::fill(boxAt.begin(), boxAt.end(), 0);
        for (int goal : order) {
            EXPECT_TRUE(level.goal[goal]);
            bool filled = false;
            for (int from = 0; from < level.squares && !filled; ++from) {
                const strong::Square at(from);
                if (macro.EntranceOf(at) < 0 ||
                    !macro.InArea(macro.EntranceOf(at), strong::Square(goal)) || !pushedTo[from])
                    continue;
                boxAt[from] = 1;
                for (int d = 0; d < strong::DIRS && !filled; ++d) {
                    const int man = from - level.step[d];
                    filled = !level.wall[man] && !boxAt[man] &&
                             mover.Find(boxAt.data(), man, from, goal, -1, squares);
                }
                boxAt[from] = 0;
            }
            EXPECT_TRUE(filled) << layout << "goal " << goal << " cannot be filled in turn";
            boxAt[goal] = 1;
        }
        EXPECT_FALSE(macro.Target(static_cast<int>(area), boxAt.data()).Valid());
    }
}

TEST(GoalMacroTest, EveryAreaFillsInItsOrder) {
    CheckOrdersFill(OPEN_ROOM, 1);
    // A room entered through the square between its goals: its corner goals can only be
    // filled with the man standing on another goal of the room, so no order fills it all
    // and it gets no macro.
    CheckOrdersFill(
        "########\n"
        "#...#  #\n"
        "#..   $#\n"
        "#...#$ #\n"
        "#####$ #\n"
        "#  $$ $#\n"
        "#  @$ $#\n"
        "########\n",
        0);
    // A one-wide goal corridor and a goal square in the open: the corridor fills from its
    // end, the square from any side; goals standing alone get no macro.
    CheckOrdersFill(
        "#########\n"
        "#.#     #\n"
        "#.# $$$ #\n"
        "#.      #\n"
        "#  ..$$ #\n"
        "#  ..$$ #\n"
        "# @  $ .#\n"
        "#########\n",
        2);
    // A goal corridor entered at its right end, with a pocket above its second goal that
    // the man can get into but no box (the wall above the pocket's mouth leaves no square
    // to push a box down from): the corridor fills from its left end, none of its goals
    // through the pocket.
    CheckOrdersFill(
        "##########\n"
        "#@ $ $ $ #\n"
        "# #      #\n"
        "#  $ $   #\n"
        "## ####  #\n"
        "#.....   #\n"
        "##########\n",
        1);
}

// Ordering a big area takes a while; a stopped run must not wait for it.
TEST(GoalMacroTest, AStoppedRunOrdersNoArea) {
    const TinyLevel tiny = ReadTinyLevel(OPEN_ROOM);
    strong::RunControl control;
    EXPECT_EQ(strong::GoalMacro(tiny.level, &control).Orders().size(), 1u);
    control.finished.store(true);
    EXPECT_TRUE(strong::GoalMacro(tiny.level, &control).Orders().empty());
}

}  // namespace
}  // namespace hm
