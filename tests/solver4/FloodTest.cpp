#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "board/Xsb.h"
#include "solver4/SolverState.h"

namespace hm {
namespace {

class FloodTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetBoardSize();
        ResetSolverSettings();
    }
    void TearDown() override { ResetBoardSize(); }

    // A walled level of the given size whose inside squares are wall, box or floor at
    // random, with the man on one of them; every box stands on a goal so that the setup
    // accepts it.
    void LoadRandom(std::mt19937& random, int width, int height) {
        std::uniform_int_distribution<int> percent(0, 99);
        std::string rows[MAX_SIZE];
        bool anyBox = false;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
                const int roll = percent(random);
                char c = ' ';
                if (border || roll < 25)
                    c = '#';
                else if (roll < 40)
                    c = '*';
                anyBox |= c == '*';
                rows[y] += c;
            }
        if (!anyBox) rows[1][1] = '*';
        rows[height / 2][width / 2] = '@';
        std::string text;
        // No line end after the last row: at 60 rows it would start a 61st.
        for (int y = 0; y < height; ++y) text += (y > 0 ? "\n" : "") + rows[y];
        std::istringstream in(text);
        GBoard board;
        ASSERT_EQ(ReadXsb(in, board), XSB_OK) << text;
        ASSERT_EQ(SolverSetup(board), 0) << text;
        RebuildObstacles();
    }
};

// The row-mask flood against the square-by-square flood on random levels up to the
// largest size (rows of 60 columns use the top bits of a row word), from every kind of
// start square (floor, box, wall: the start itself is never tested), with boxes taken
// off and put on through Free and Block between floods.
TEST_F(FloodTest, RowFloodReachesWhatFloodFillReaches) {
    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> size(4, MAX_SIZE);
    for (int level = 0; level < 300; ++level) {
        const int width = level % 10 == 0 ? MAX_SIZE : size(random);
        const int height = size(random);
        LoadRandom(random, width, height);
        if (HasFatalFailure()) return;
        SolverState& st = Solver();
        FreeRows free;
        free.Build(st.obstacleMap);
        std::uniform_int_distribution<int> inside(0, st.N - 1);
        for (int round = 0; round < 20; ++round) {
            // A box moves from one inside square to another.
            const int from = inside(random);
            const int to = inside(random);
            if (st.obstacleMap[from] == OBSTACLE_BOX && st.obstacleMap[to] == OBSTACLE_FREE) {
                st.obstacleMap[from] = OBSTACLE_FREE;
                free.Free(from);
                st.obstacleMap[to] = OBSTACLE_BOX;
                free.Block(to);
            }
            ASSERT_TRUE(free.Matches(st.obstacleMap));
            // Both floods from a start away from the outer border.
            int start = inside(random);
            if (st.rowOf[start] == 0 || st.rowOf[start] == st.H - 1 || st.colOf[start] == 0 ||
                st.colOf[start] == st.W - 1)
                start = st.manSquare;
            uint8_t marks[SQUARES];
            const int canon = FloodFill(start, marks, st.obstacleMap);
            const int count = st.floodCount;
            ReachRows reach;
            ASSERT_EQ(RowFlood(start, free, reach), canon) << "level " << level;
            EXPECT_EQ(st.canonMan, canon);
            EXPECT_EQ(reach.Count(), count);
            EXPECT_EQ(reach.first, st.rowOf[canon]);
            for (int s = 0; s < st.N; ++s)
                ASSERT_EQ(reach.Reached(s), marks[s] != 0) << "level " << level << " square " << s;
        }
    }
}

// The flood beyond a known reach against the square-by-square flood: the man's area,
// then a box beside it taken off (the start, as the square a box leaves) and at times a
// box put on a free square outside the area; reach records are reused with stale rows.
TEST_F(FloodTest, RowFloodBeyondAKnownReachReachesWhatFloodFillReaches) {
    std::mt19937 random(1216);
    std::uniform_int_distribution<int> size(4, MAX_SIZE);
    ReachRows known;
    ReachRows reach;
    int tested = 0;
    for (int level = 0; level < 400; ++level) {
        LoadRandom(random, level % 10 == 0 ? MAX_SIZE : size(random), size(random));
        if (HasFatalFailure()) return;
        SolverState& st = Solver();
        FreeRows free;
        free.Build(st.obstacleMap);
        std::uniform_int_distribution<int> inside(0, st.N - 1);
        for (int round = 0; round < 10; ++round) {
            RowFlood(st.manSquare, free, known);
            // A box beside the area, and perhaps a free square outside it.
            int box = -1;
            for (int tries = 0; tries < 50 && box < 0; ++tries) {
                const int q = inside(random);
                if (st.obstacleMap[q] != OBSTACLE_BOX) continue;
                for (int d = 0; d < 4; ++d)
                    if (known.Reached(q + st.dirStep[d])) box = q;
            }
            if (box < 0) break;
            int blocked = inside(random);
            if (st.obstacleMap[blocked] != OBSTACLE_FREE || known.Reached(blocked)) blocked = -1;
            // The box leaves its square; a box goes onto the free square.
            st.obstacleMap[box] = OBSTACLE_FREE;
            free.Free(box);
            if (blocked >= 0) {
                st.obstacleMap[blocked] = OBSTACLE_BOX;
                free.Block(blocked);
            }
            // Both floods from the square the box left.
            uint8_t marks[SQUARES];
            const int canon = FloodFill(box, marks, st.obstacleMap);
            const int count = st.floodCount;
            ASSERT_EQ(RowFloodBeyond(known, box, free, reach), canon) << "level " << level;
            EXPECT_EQ(st.canonMan, canon);
            EXPECT_EQ(reach.Count(), count);
            EXPECT_EQ(reach.first, st.rowOf[canon]);
            for (int s = 0; s < st.N; ++s)
                ASSERT_EQ(reach.Reached(s), marks[s] != 0) << "level " << level << " square " << s;
            ++tested;
        }
    }
    EXPECT_GT(tested, 500);
}

// The masks built eight squares at a time against a square-by-square build, on random
// levels of every width up to the largest (every remainder of eight columns, and rows
// of 60 columns ending at bit 59).
TEST_F(FloodTest, FreeRowsHoldExactlyTheFreeSquares) {
    std::mt19937 random(1612);
    std::uniform_int_distribution<int> size(4, MAX_SIZE);
    for (int level = 0; level < 200; ++level) {
        const int width = level < MAX_SIZE - 3 ? level + 4 : size(random);
        LoadRandom(random, width, size(random));
        if (HasFatalFailure()) return;
        const SolverState& st = Solver();
        FreeRows free;
        free.Build(st.obstacleMap);
        ASSERT_EQ(free.word[0], 0u);
        ASSERT_EQ(free.word[st.H + 1], 0u);
        for (int r = 0; r < st.H; ++r) {
            uint64_t expected = 0;
            for (int c = 0; c < st.W; ++c)
                if (st.obstacleMap[r * st.W + c] == OBSTACLE_FREE) expected |= uint64_t{1} << c;
            ASSERT_EQ(free.word[r + 1], expected) << "width " << st.W << " row " << r;
        }
    }
}

}  // namespace
}  // namespace hm
