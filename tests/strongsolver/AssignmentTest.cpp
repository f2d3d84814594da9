#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <set>
#include <vector>

#include "strongsolver/Assignment.h"

namespace hm::strong {
namespace {

// The least total over every way of giving each box a goal of its own.
int64_t BruteForceTotal(const std::vector<int64_t>& cost, int n) {
    std::vector<int> goalOf(n);
    std::iota(goalOf.begin(), goalOf.end(), 0);
    int64_t best = INT64_MAX;
    do {
        int64_t total = 0;
        for (int i = 0; i < n; ++i) total += cost[static_cast<size_t>(i) * n + goalOf[i]];
        best = std::min(best, total);
    } while (std::next_permutation(goalOf.begin(), goalOf.end()));
    return best;
}

// One step of a walk of boxes: `moves` boxes, each to a free square of `squares`.
void MoveBoxes(std::set<int>& boxes, int moves, int squares, std::mt19937& random) {
    for (int m = 0; m < moves; ++m) {
        auto it = boxes.begin();
        std::advance(it, random() % boxes.size());
        boxes.erase(it);
        int to;
        do to = static_cast<int>(random() % squares);
        while (boxes.count(to));
        boxes.insert(to);
    }
}

// A walk of boxes over squares, one to three boxes moving per step, costs fixed per
// square and goal (some pairs unreachable): the keyed solver, starting each solve from
// the previous one, must give the same least total as a fresh solver and as brute
// force, and leave potentials that bound every pair and add up to that total.
TEST(AssignmentTest, KeyedSolvesMatchFreshSolvesAndBruteForceAlongAWalkOfBoxes) {
    for (const int n : {1, 2, 3, 5, 7, 12}) {
        SCOPED_TRACE(n);
        constexpr int SQUARES = 40;
        std::mt19937 random(1234 + n);
        std::vector<int64_t> squareCost(static_cast<size_t>(SQUARES) * n);
        for (int64_t& c : squareCost)
            c = random() % 9 == 0 ? Assignment::UNREACHABLE : static_cast<int64_t>(random() % 30);
        // The first squares reach only goal 0 or goal 1: three boxes there have no
        // assignment.
        for (int s = 0; s < 8; ++s)
            for (int g = 0; g < n; ++g)
                if (g != s % 2)
                    squareCost[static_cast<size_t>(s) * n + g] = Assignment::UNREACHABLE;
        std::set<int> boxes;
        while (static_cast<int>(boxes.size()) < n)
            boxes.insert(static_cast<int>(random() % SQUARES));
        Assignment keyed(n), fresh(n);
        int dead = 0;
        for (int step = 0; step < 600; ++step) {
            const int moves = 1 + static_cast<int>(random() % 3);
            if (step > 0) MoveBoxes(boxes, moves, SQUARES, random);
            std::vector<uint16_t> keys(boxes.begin(), boxes.end());
            std::vector<int64_t> cost(static_cast<size_t>(n) * n);
            for (int i = 0; i < n; ++i)
                for (int g = 0; g < n; ++g)
                    cost[static_cast<size_t>(i) * n + g] = squareCost[keys[i] * n + g];
            const int64_t total = keyed.Solve(cost.data(), keys.data());
            const int64_t expected = fresh.Solve(cost.data());
            if (expected >= Assignment::UNREACHABLE) {
                ++dead;
                EXPECT_GE(total, Assignment::UNREACHABLE) << "step " << step;
                continue;
            }
            ASSERT_EQ(total, expected) << "step " << step;
            if (n <= 7) {
                ASSERT_EQ(expected, BruteForceTotal(cost, n)) << "step " << step;
            }
            int64_t potentials = 0;
            for (int i = 0; i < n; ++i) {
                potentials += keyed.BoxPotential(i) + keyed.GoalPotential(i);
                for (int g = 0; g < n; ++g)
                    ASSERT_LE(keyed.BoxPotential(i) + keyed.GoalPotential(g),
                              cost[static_cast<size_t>(i) * n + g])
                        << "step " << step;
            }
            ASSERT_EQ(potentials, total) << "step " << step;
        }
        if (n >= 5) {
            EXPECT_GT(dead, 0) << "the walk should meet positions without an assignment";
        }
    }
}

// The four-column scans must grow the same trees as the plain loop, ties included: along
// a walk of boxes with costs from a narrow range (many equal slacks) and some pairs
// unreachable, keyed solves with either scan give the same totals, the same potential
// for every box and goal (the searches read them for their child bounds) and the same
// pairs (the next keyed solve starts from them), and the same child bounds. Sizes around
// the multiples of four try the columns left over after the wide loop.
TEST(AssignmentTest, WideAndPlainScansGiveTheSamePotentialsAndPairs) {
    for (const int n : {4, 5, 11, 12, 13, 14, 15, 16, 17, 31, 48}) {
        SCOPED_TRACE(n);
        constexpr int SQUARES = 90;
        std::mt19937 random(77 + n);
        std::vector<int64_t> squareCost(static_cast<size_t>(SQUARES) * n);
        for (int64_t& c : squareCost)
            c = random() % 11 == 0 ? Assignment::UNREACHABLE : static_cast<int64_t>(random() % 4);
        std::set<int> boxes;
        while (static_cast<int>(boxes.size()) < n)
            boxes.insert(static_cast<int>(random() % SQUARES));
        Assignment wide(n, Assignment::Scan::Fastest), plain(n, Assignment::Scan::Plain);
        for (int step = 0; step < 400; ++step) {
            const int moves = step % 50 == 0 ? n : 1 + static_cast<int>(random() % 2);
            if (step > 0) MoveBoxes(boxes, moves, SQUARES, random);
            const std::vector<uint16_t> keys(boxes.begin(), boxes.end());
            std::vector<const int64_t*> rows(n);
            for (int i = 0; i < n; ++i) rows[i] = &squareCost[static_cast<size_t>(keys[i]) * n];
            const int64_t total = wide.Solve(rows.data(), keys.data());
            ASSERT_EQ(total, plain.Solve(rows.data(), keys.data())) << "step " << step;
            if (total >= Assignment::UNREACHABLE) continue;
            for (int k = 0; k < n; ++k) {
                ASSERT_EQ(wide.BoxPotential(k), plain.BoxPotential(k)) << "step " << step;
                ASSERT_EQ(wide.GoalPotential(k), plain.GoalPotential(k)) << "step " << step;
                ASSERT_EQ(wide.GoalOf(k), plain.GoalOf(k)) << "step " << step;
            }
            // The most potential a box moved to a square can take, as a child's bound
            // reads it.
            const int64_t* moved = &squareCost[static_cast<size_t>(step % SQUARES) * n];
            ASSERT_EQ(wide.LeastReached(moved), plain.LeastReached(moved)) << "step " << step;
        }
    }
}

}  // namespace
}  // namespace hm::strong
