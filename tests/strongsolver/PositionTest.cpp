#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "board/Xsb.h"
#include "strongsolver/Level.h"
#include "strongsolver/Marks.h"
#include "strongsolver/OpenCells.h"
#include "strongsolver/Position.h"
#include "strongsolver/RowMasks.h"

namespace hm {
namespace {

const char* const LAYOUTS[] = {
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

// Reads a layout (the man stands on '@') and lists its floor squares.
void ReadLevel(const char* layout, strong::Level& level, std::vector<int>& floor) {
    std::istringstream in(layout);
    GBoard board;
    ASSERT_EQ(ReadXsb(in, board), XSB_OK);
    TakeManFromCells(board);
    ASSERT_EQ(level.Read(board, BoardWidth, BoardHeight), 0);
    floor.clear();
    for (int s = 0; s < level.squares; ++s)
        if (!level.wall[s]) floor.push_back(s);
}

// The number of separate floor areas, by a square-by-square flood.
int CountAreas(const strong::Level& level, const std::vector<int>& floor,
               const strong::Position& pos) {
    std::vector<uint8_t> seen(level.squares, 0);
    std::vector<int> stack;
    int areas = 0;
    for (int s : floor) {
        if (!pos.walkable[s] || seen[s]) continue;
        ++areas;
        seen[s] = 1;
        stack.assign(1, s);
        while (!stack.empty()) {
            const int q = stack.back();
            stack.pop_back();
            for (int d = 0; d < strong::DIRS; ++d) {
                const int n = q + level.step[d];
                if (pos.walkable[n] && !seen[n]) {
                    seen[n] = 1;
                    stack.push_back(n);
                }
            }
        }
    }
    return areas;
}

// Random box placements on levels with rooms, pillars and one-wide corridors; for every
// push and every pull the man can make, the man's area worked out from the parent's must
// be exactly the area a flood finds (same squares, same smallest square) whenever the
// shortcut answers, and undoing it must give the parent's marks back. When the box also
// moved onto a square of the man's area (always so for a pull), the floor is cut into as
// many areas as before: the searches then keep the parent's count.
TEST(PositionTest, MovedReachAgreesWithAFloodAfterEveryPushAndPull) {
    int shortcut = 0, flooded = 0, keptAreas = 0;
    for (const char* layout : LAYOUTS) {
        strong::Level level;
        std::vector<int> floor;
        ASSERT_NO_FATAL_FAILURE(ReadLevel(layout, level, floor));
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
                pos.PutBox(strong::Square(floor[i]));
            }
            const strong::Square smallest = pos.FloodReach(strong::Square(floor[boxes]), parent);
            const std::vector<uint32_t> before = parent.at;
            const int areas = CountAreas(level, floor, pos);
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
                        const bool inArea = parent.Marked(to);
                        const strong::Square fromSquare(from), toSquare(to);
                        pos.MoveBox(fromSquare, toSquare);
                        const strong::Square moved =
                            pos.MovedReach(parent, smallest, fromSquare, toSquare);
                        const strong::Square expected = pos.FloodReach(strong::Square(man), flood);
                        if (moved.Valid()) {
                            ++shortcut;
                            EXPECT_EQ(moved.Index(), expected.Index())
                                << layout << from << " to " << to;
                            for (int s = 0; s < level.squares; ++s)
                                ASSERT_EQ(parent.Marked(s), flood.Marked(s))
                                    << layout << from << " to " << to << ", square " << s;
                            pos.UndoMovedReach(parent, fromSquare, toSquare);
                            if (inArea) {
                                ++keptAreas;
                                EXPECT_EQ(CountAreas(level, floor, pos), areas)
                                    << layout << from << " to " << to;
                            }
                        } else {
                            ++flooded;
                        }
                        pos.MoveBox(toSquare, fromSquare);
                        for (int s = 0; s < level.squares; ++s)
                            ASSERT_EQ(parent.Marked(s), before[s] == parent.stamp);
                    }
                }
            for (size_t i = 0; i < boxes; ++i) pos.TakeBox(strong::Square(floor[i]));
        }
    }
    // Both ways are taken often, so both are checked.
    EXPECT_GT(shortcut, 1000);
    EXPECT_GT(flooded, 1000);
    EXPECT_GT(keptAreas, 200);
}

// The floods over row masks against a square-by-square flood on random box placements:
// the man's area from every free square (same squares, same smallest square) and the
// number of floor areas the boxes cut the level into (capped as the cells count them).
// The widest level a row word holds is among the layouts.
TEST(PositionTest, RowFloodsAgreeWithASquareFlood) {
    std::vector<const char*> layouts(std::begin(LAYOUTS), std::end(LAYOUTS));
    const std::string wide = std::string(60, '#') + "\n#@" + std::string(56, ' ') + ".#\n#" +
                             std::string(29, ' ') + "$" + std::string(28, ' ') + "#\n" +
                             std::string(60, '#') + "\n";
    layouts.push_back(wide.c_str());
    for (const char* layout : layouts) {
        strong::Level level;
        std::vector<int> floor;
        ASSERT_NO_FATAL_FAILURE(ReadLevel(layout, level, floor));
        std::mt19937 random(11);
        strong::Position pos(level);
        strong::OpenCells cells(level, true);
        strong::Marks marks(level.squares);
        std::vector<int> areaOf(level.squares), stack;
        for (int trial = 0; trial < 300; ++trial) {
            std::shuffle(floor.begin(), floor.end(), random);
            const size_t boxes = random() % (floor.size() / 2);
            for (size_t i = 0; i < boxes; ++i) pos.PutBox(strong::Square(floor[i]));
            // The reference: areas numbered by a square-by-square flood, the smallest square
            // of each first.
            std::fill(areaOf.begin(), areaOf.end(), -1);
            std::vector<int> smallest;
            for (int s : floor) {
                if (!pos.walkable[s] || areaOf[s] >= 0) continue;
                const int area = static_cast<int>(smallest.size());
                smallest.push_back(s);
                areaOf[s] = area;
                stack.assign(1, s);
                while (!stack.empty()) {
                    const int q = stack.back();
                    stack.pop_back();
                    smallest[area] = std::min(smallest[area], q);
                    for (int d = 0; d < strong::DIRS; ++d) {
                        const int n = q + level.step[d];
                        if (pos.walkable[n] && areaOf[n] < 0) {
                            areaOf[n] = area;
                            stack.push_back(n);
                        }
                    }
                }
            }
            const int areas = static_cast<int>(smallest.size());
            EXPECT_EQ(cells.Cell(0, pos).connectivity + 1, std::min(areas, 6))
                << layout << "trial " << trial;
            for (size_t i = boxes; i < floor.size(); ++i) {
                const int start = floor[i];
                ASSERT_EQ(pos.FloodReach(strong::Square(start), marks).Index(),
                          smallest[areaOf[start]])
                    << layout;
                for (int s : floor)
                    ASSERT_EQ(marks.Marked(s), pos.walkable[s] && areaOf[s] == areaOf[start])
                        << layout << "from " << start << ", square " << s;
            }
            for (size_t i = 0; i < boxes; ++i) pos.TakeBox(strong::Square(floor[i]));
        }
    }
}

// The bit count of a row word (the man's area size adds them up) against a count bit by
// bit: the edge words, then random words of every density.
TEST(PositionTest, RowBitsCountsEverySetBit) {
    std::vector<uint64_t> words = {0,
                                   1,
                                   uint64_t{1} << 63,
                                   ~uint64_t{0},
                                   0x0fffffffffffffffu,
                                   0x5555555555555555u,
                                   0xaaaaaaaaaaaaaaaau};
    std::mt19937_64 random(5);
    for (int k = 0; k < 2000; ++k) {
        uint64_t w = random();
        for (int thin = k % 4; thin > 0; --thin) w &= random();
        words.push_back(w);
    }
    for (const uint64_t w : words) {
        int bits = 0;
        for (int b = 0; b < 64; ++b) bits += static_cast<int>((w >> b) & 1);
        ASSERT_EQ(strong::RowBits(w), bits) << std::hex << w;
    }
}

}  // namespace
}  // namespace hm
