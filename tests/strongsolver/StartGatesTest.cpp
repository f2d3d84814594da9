#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "strongsolver/StartGates.h"
#include "tests/strongsolver/BruteForce.h"

namespace hm {
namespace {

using namespace brute;

// Three boxes stacked in a one-wide passage below the goal corridor: each box square
// gates the ones a box pulled down from the goals would have to pass, or pull past.
const char* const PASSAGE =
    "##########\n"
    "#...     #\n"
    "####### ##\n"
    "      #$#\n"
    "     ##$##\n"
    "     # $ #\n"
    "     # @ #\n"
    "     #####\n";

TEST(StartGatesTest, AGateFilledBeforeTheStartSquaresBehindItIsEarly) {
    const TinyLevel tiny = ReadTinyLevel(PASSAGE);
    const strong::Level& level = tiny.level;
    const strong::StartGates gates(level);
    EXPECT_TRUE(gates.Any());
    auto at = [&](int row, int col) { return static_cast<uint16_t>(row * level.width + col); };
    const struct {
        std::vector<std::pair<int, int>> boxes;
        bool early;
    } cases[] = {
        {{{3, 7}, {4, 7}, {5, 7}}, false},  // the start position
        {{{3, 7}, {1, 1}, {1, 2}}, true},   // the passage's top filled first
        {{{3, 7}, {5, 6}, {5, 8}}, false},  // two boxes already behind it, off their squares
        {{{5, 7}, {1, 1}, {1, 2}}, true},   // no box left to fill the square above
        // (3,7) can no longer be filled: the man pulling a box there must step back
        // onto (4,7).
        {{{4, 7}, {5, 7}, {1, 1}}, true},
        {{{1, 1}, {1, 2}, {1, 3}}, false},  // no gate holds a box
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> boxAt(level.squares, 0);
        std::vector<uint16_t> boxes;
        for (auto [row, col] : c.boxes) {
            boxes.push_back(at(row, col));
            boxAt[at(row, col)] = 1;
        }
        std::sort(boxes.begin(), boxes.end());
        EXPECT_EQ(gates.Early(boxAt.data(), boxes.data(), static_cast<int>(boxes.size())), c.early)
            << "boxes at (" << c.boxes[0].first << "," << c.boxes[0].second << ") ...";
    }
}

}  // namespace
}  // namespace hm
