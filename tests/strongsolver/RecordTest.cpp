#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "strongsolver/Record.h"

namespace hm::strong {
namespace {

// A child record against the boxes sorted afresh: every box of random placements moved
// to every square left free, below, between and above the others, must give the boxes
// in ascending order with the moved one on its new square, the man left as set.
TEST(RecordTest, MovedBoxKeepsTheBoxesInAscendingOrder) {
    constexpr int SQUARES = 30;
    std::mt19937 random(3);
    for (const int n : {1, 2, 3, 5, 8, 13}) {
        for (int trial = 0; trial < 20; ++trial) {
            std::set<int> placed;
            while (static_cast<int>(placed.size()) < n) placed.insert(1 + random() % SQUARES);
            std::vector<uint16_t> parent = {7};
            parent.insert(parent.end(), placed.begin(), placed.end());
            ChildRecord child(n);
            child.SetMan(Square(9));
            for (int moved = 0; moved < n; ++moved) {
                for (int to = 0; to <= SQUARES + 1; ++to) {
                    if (placed.count(to)) continue;
                    std::set<int> expected = placed;
                    expected.erase(parent[1 + moved]);
                    expected.insert(to);
                    child.MoveBox(RecordView(parent.data()), moved, Square(to));
                    const std::vector<uint16_t> got(child.Boxes(), child.Boxes() + n);
                    ASSERT_EQ(got, std::vector<uint16_t>(expected.begin(), expected.end()))
                        << "box " << moved << " to " << to;
                    ASSERT_EQ(child.Data()[0], 9);
                }
            }
        }
    }
}

}  // namespace
}  // namespace hm::strong
