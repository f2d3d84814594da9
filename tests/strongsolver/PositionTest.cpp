#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "board/Xsb.h"
#include "strongsolver/Level.h"
#include "strongsolver/Marks.h"
#include "strongsolver/Position.h"

namespace hm {
namespace {

// Random box placements on levels with rooms, pillars and one-wide corridors; for every
// push and every pull the man can make, the man's area worked out from the parent's must
// be exactly the area a flood finds (same squares, same smallest square) whenever the
// shortcut answers, and undoing it must give the parent's marks back.
TEST(PositionTest, MovedReachAgreesWithAFloodAfterEveryPushAndPull) {
    const char* layouts[] = {
        "##########\n"
        "#@   #   #\n"
        "# ## # # #\n"
        "#    $   #\n"
        "### ## ###\n"
        "#  .     #\n"
        "# #  ## ##\n"
        "#        #\n"
        "##########\n",
        "###########\n"
        "#   #     #\n"
        "# $ # ### #\n"
        "#   #   # #\n"
        "## ### ## #\n"
        "#     @   #\n"
        "# # # # # #\n"
        "#    .    #\n"
        "###########\n",
        // Pockets: a box pulled out of one leaves it shut off.
        "###########\n"
        "# # # # # #\n"
        "#         #\n"
        "# # # # # #\n"
        "#@   $   .#\n"
        "###########\n",
    };
    int shortcut = 0, flooded = 0;
    for (const char* layout : layouts) {
        std::istringstream in(layout);
        GBoard board;
        ASSERT_EQ(ReadXsb(in, board), XSB_OK);
        TakeManFromCells(board);
        strong::Level level;
        ASSERT_EQ(level.Read(board, BoardWidth, BoardHeight), 0);
        std::vector<int> floor;
        for (int s = 0; s < level.squares; ++s)
            if (!level.wall[s]) floor.push_back(s);
        std::mt19937 random(7);
        strong::Position pos(level);
        strong::Marks parent(level.squares), flood(level.squares);
        for (int trial = 0; trial < 2000; ++trial) {
            // A third to two thirds of the floor covered with boxes, the man on a free square.
            std::shuffle(floor.begin(), floor.end(), random);
            const size_t boxes = floor.size() / 3 + random() % (floor.size() / 3);
            // More boxes than the level's own: marked by hand.
            std::vector<uint16_t> record(boxes + 1);
            for (size_t i = 0; i < boxes; ++i) {
                record[i + 1] = static_cast<uint16_t>(floor[i]);
                pos.boxAt[floor[i]] = 1;
                pos.walkable[floor[i]] = 0;
            }
            const int smallest = pos.FloodReach(floor[boxes], parent);
            const std::vector<uint32_t> before = parent.at;
            for (size_t i = 1; i <= boxes; ++i)
                for (int d = 0; d < strong::DIRS; ++d) {
                    const int from = record[i];
                    const int to = from + level.step[d];
                    // A push (the man behind the box steps onto `from`) and a pull (the man
                    // on `to` steps back and the box follows).
                    for (const bool pull : {false, true}) {
                        const int man = pull ? to + level.step[d] : from;
                        if (!pos.walkable[to] || !(pull ? parent.Marked(to) && pos.walkable[man]
                                                        : parent.Marked(from - level.step[d])))
                            continue;
                        pos.MoveBox(from, to);
                        const int moved = pos.MovedReach(parent, smallest, from, to);
                        const int expected = pos.FloodReach(man, flood);
                        if (moved >= 0) {
                            ++shortcut;
                            EXPECT_EQ(moved, expected) << layout << from << " to " << to;
                            for (int s = 0; s < level.squares; ++s)
                                ASSERT_EQ(parent.Marked(s), flood.Marked(s))
                                    << layout << from << " to " << to << ", square " << s;
                            pos.UndoMovedReach(parent, from, to);
                        } else {
                            ++flooded;
                        }
                        pos.MoveBox(to, from);
                        for (int s = 0; s < level.squares; ++s)
                            ASSERT_EQ(parent.Marked(s), before[s] == parent.stamp);
                    }
                }
            for (size_t i = 0; i < boxes; ++i) {
                pos.boxAt[floor[i]] = 0;
                pos.walkable[floor[i]] = 1;
            }
        }
    }
    // Both ways are taken often, so both are checked.
    EXPECT_GT(shortcut, 1000);
    EXPECT_GT(flooded, 1000);
}

}  // namespace
}  // namespace hm
