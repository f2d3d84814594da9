/*
 * Tests the building blocks of the search one by one: the packed state records and their pool, the
 * hash, the two orderings, the table, the open set and the progress step. The fixture sets the
 * global level size and box count directly, without loading a level. A test that needs states then
 * starts the pool, whose record layout follows from those values, so they have to be set first.
 * Randomised tests use fixed seeds and compare the fast structures with a simple reference, either
 * a scan of the whole map or a std::set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <sstream>

#include "board/Xsb.h"
#include "framework/Headless.h"
#include "solver4/SearchCore.h"

namespace hm {
namespace {

class SearchCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetBoardSize();
        ResetSolverSettings();
        ResetProgressBuckets();
        BoardWidth = 10;
        BoardHeight = 10;
        // A 10 by 10 level with three boxes is the starting point. Tests that change the height do
        // so before they start the pool.
        Solver().W = Solver().H = 10;
        Solver().N = 100;
        Solver().boxCount = 3;
        Solver().phase = 0;
    }
    void TearDown() override {
        // Also runs after tests that never started a pool or have already released it.
        ReleaseStatePool();
        ResetBoardSize();
        MemoryBudget::Instance().SetLimit(0);
        SetFramework(nullptr);
    }

    // Needs a live pool and as many boxes as boxCount. The fields are filled in by hand, and the
    // hash comes last because it is computed from the man and the box entries.
    SearchState* Make(int man, std::initializer_list<int> boxes, int cost = 0) {
        SearchState* s = NewState();
        s->man = static_cast<uint16_t>(man);
        s->cost = cost;
        s->flags = 0;
        s->parent = nullptr;
        int i = 0;
        for (int b : boxes) SetBox(s, i++, b);
        return HashState(s);
    }
};

// The largest interior square lies in the last column but one of the last row but one: (height -
// 2) * width + (width - 2), which equals (height - 1) * width - 2.
TEST_F(SearchCoreTest, EntryWidthFollowsTheLargestInteriorSquare) {
    // (height - 1) * width - 2 <= 255 keeps one byte.
    EXPECT_EQ(EntryWidthFor(16, 17), 1);  // 254
    EXPECT_EQ(EntryWidthFor(257, 2), 1);  // 255
    EXPECT_EQ(EntryWidthFor(258, 2), 2);  // 256
    EXPECT_EQ(EntryWidthFor(17, 17), 2);  // 270: the interior reaches square 270
}

TEST_F(SearchCoreTest, KeyAndPriorityOrdersForBothEntryWidths) {
    for (int height : {10, 40}) {
        // Height 10 gives a largest square of 88 and one-byte entries; height 40 gives 388 and
        // two-byte entries. The third box becomes 0 in the first case and 300 in the second, which
        // does not fit in one byte.
        Solver().H = height;
        BeginStatePool();
        SearchState* a = Make(12, {13, 14, 300 % (10 * height)});
        SearchState* b = Make(12, {13, 14, 300 % (10 * height)});
        SearchState* c = Make(11, {13, 14, 300 % (10 * height)});
        EXPECT_EQ(CompareStateKey(a, b), 0);
        EXPECT_NE(CompareStateKey(a, c), 0);
        EXPECT_EQ(CompareStateKey(a, c), -CompareStateKey(c, a));
        // The key is still the same, so the cost alone has to put a ahead of b.
        b->cost = 5;
        EXPECT_LT(ComparePriority(a, b), 0);
        EXPECT_EQ(GetBox(a, 2), 300 % (10 * height));
        ReleaseStatePool();
    }
}

TEST_F(SearchCoreTest, TwoByteEntriesCompareNumerically) {
    Solver().H = 40;
    BeginStatePool();
    ASSERT_EQ(Layout().entryWidth, 2);
    // On a little-endian machine these entries are stored as 02 01 and 01 02, so a plain byte
    // comparison would order them the wrong way round.
    SearchState* low = Make(1, {11, 12, 0x0102});
    SearchState* high = Make(1, {11, 12, 0x0201});
    low->hash = high->hash = 7;  // force the comparison down to the entries
    EXPECT_LT(CompareStateKey(low, high), 0);
}

TEST_F(SearchCoreTest, HashIsRotateAndAdd) {
    BeginStatePool();
    SearchState* s = Make(5, {1, 2, 3});
    uint32_t h = 0;
    // The boxes go in first and the man last: 1, then 8 + 2 = 10, then 80 + 3 = 83, and finally
    // 664 + 5 = 669.
    for (uint32_t e : {1u, 2u, 3u}) h = std::rotl(h, 3) + e;
    EXPECT_EQ(s->hash, std::rotl(h, 3) + 5u);
}

// The record after a push built from the parent's entries against the square scan, for
// both entry widths: ordinary pushes (the box passing other boxes in square order), a box
// entering at the gate (on no entry of the parent) and a box leaving through it, with
// full and partly empty (goal-room) box lists.
TEST_F(SearchCoreTest, PushedStateEqualsTheScanOfThePushedPosition) {
    std::mt19937 random(1216);
    for (int height : {10, 40}) {
        Solver().H = height;
        // The map is filled and counted up to N, so N has to follow the height.
        Solver().N = 10 * height;
        Solver().boxCount = 6;
        Solver().phase = 1;
        BeginStatePool();
        std::uniform_int_distribution<int> square(1, Solver().N - 1);
        std::uniform_int_distribution<int> boxes(1, 6);
        std::uniform_int_distribution<int> kind(0, 2);
        for (int round = 0; round < 2000; ++round) {
            uint8_t* map = Solver().obstacleMap;
            std::fill(map, map + Solver().N, OBSTACLE_FREE);
            const int placed = boxes(random);
            for (int i = 0; i < placed; ++i) map[square(random)] = OBSTACLE_BOX;
            SearchState* parent = StateFromObstacles(false);
            // Two random boxes can fall on the same square, so the count is read back from the
            // map. If all six entries are used there is no room for another box, and the entering
            // case is ruled out.
            const int count = static_cast<int>(std::count(map, map + Solver().N, OBSTACLE_BOX));
            int to = square(random);
            while (map[to] != OBSTACLE_FREE) to = square(random);
            // 0: an ordinary push; 1: the box leaves through the gate; 2: a box enters
            // at the gate square `from`, which is on no entry of the parent.
            const int how = count < 6 ? kind(random) : kind(random) % 2;
            int from = GetBox(parent, std::uniform_int_distribution<int>(0, count - 1)(random));
            if (how == 2)
                while (map[from] != OBSTACLE_FREE || from == to) from = square(random);
            // Square 0 stands for having left the level, so no box is put on the map for it.
            if (how == 1) to = 0;
            map[from] = OBSTACLE_FREE;
            if (to != 0) map[to] = OBSTACLE_BOX;
            // The expected record, built from the changed map. The parent was taken before the
            // change, so PushedState has to derive the same box list from the old entries.
            SearchState* scanned = StateFromObstacles(false);
            SearchState* pushed = PushedState(parent, from, to);
            ASSERT_EQ(std::memcmp(BoxKey(scanned), BoxKey(pushed), Layout().keyBytes), 0)
                << "height " << height << " round " << round << " from " << from << " to " << to;
            RecycleState(parent);
            RecycleState(scanned);
            RecycleState(pushed);
        }
        ReleaseStatePool();
    }
}

TEST_F(SearchCoreTest, TableAndOpenSetAgreeWithAReferenceUnderRandomOperations) {
    BeginStatePool();
    std::mt19937 random(42);
    StateTable table;
    OpenSet open;
    std::set<std::tuple<int, int, int, int>> reference;  // man, boxes
    for (int step = 0; step < 20000; ++step) {
        int man = static_cast<int>(random() % 5);
        // The small ranges allow 5 * 8 * 3 = 120 different keys, so 20000 steps hit present and
        // absent keys many times.
        int b0 = 1 + static_cast<int>(random() % 8);
        int b1 = b0 + 1 + static_cast<int>(random() % 3);
        int b2 = b1 + 1;
        SearchState* s = Make(man, {b0, b1, b2}, static_cast<int>(random() % 7));
        auto key = std::make_tuple(man, b0, b1, b2);
        if (random() % 3 == 0) {
            // s is only a probe here: RemoveState looks for an equal key and returns the stored
            // record, or null if there is none.
            SearchState* removed = table.RemoveState(s);
            EXPECT_EQ(removed != nullptr, reference.erase(key) == 1);
            RecycleState(s);
        } else {
            // Getting s back means that it was stored and now belongs to the table. Any other
            // result is the equal state already there, and s stays with the caller, who recycles
            // it.
            SearchState* found = table.InsertOrFind(s);
            bool inserted = reference.insert(key).second;
            EXPECT_EQ(found == s, inserted);
            if (found != s) RecycleState(s);
        }
        ASSERT_EQ(table.Count(), reference.size());
    }
    // The man's square equals the cost, so the second 1 is a duplicate and three states remain.
    // Taking the smallest removes cost 1 and the probe removes cost 2, which leaves cost 3.
    for (int cost : {3, 1, 2, 1}) {
        SearchState* s = Make(cost, {1, 2, 3}, cost);
        if (open.InsertOrFind(s) != s) RecycleState(s);
    }
    EXPECT_EQ(open.Count(), 3u);
    EXPECT_EQ(open.Largest()->cost, 3);
    EXPECT_EQ(open.TakeSmallest()->cost, 1);
    SearchState* probe = Make(2, {1, 2, 3}, 2);
    EXPECT_NE(open.RemoveState(probe), nullptr);
    EXPECT_EQ(open.RemoveState(probe), nullptr);
    EXPECT_EQ(open.Count(), 1u);
}

TEST_F(SearchCoreTest, PoolRunsOutOfBudgetWithBadAllocAndGivesEverythingBack) {
    int64_t before = MemoryBudget::Instance().Used();
    MemoryBudget::Instance().SetLimit(before + (1 << 20));
    EXPECT_THROW(
        {
            StatePoolScope scope;
            StateTable table;
            for (;;) table.InsertOrFind(Make(1, {1, 2, 3}, 0));
        },
        std::bad_alloc);
    EXPECT_EQ(MemoryBudget::Instance().Used(), before);
    EXPECT_FALSE(StatePoolLive());
}

TEST_F(SearchCoreTest, ProgressStepWritesOncePerBucketAndReadsCancel) {
    HeadlessServices services;
    SetFramework(&services);
    services.OpenProgress("Now solving...");
    EXPECT_FALSE(ProgressStep(SearchKind::PLAIN, 0, 0));  // first bucket differs from -1
    // 4986 is still in the same bucket as 0, so nothing is written. The next call uses another
    // search kind, which has a bucket of its own and writes a line at 10 states.
    EXPECT_FALSE(ProgressStep(SearchKind::PLAIN, 4986, 0));
    EXPECT_FALSE(ProgressStep(SearchKind::BEST_PUSH, 10, 7));
    services.progress.RequestCancel();
    EXPECT_FALSE(ProgressStep(SearchKind::PLAIN, 4986, 0));  // same bucket: no pump
    // 4987 begins a new bucket, so the sink is pumped and the cancel is seen. No third line is
    // written for this step.
    EXPECT_TRUE(ProgressStep(SearchKind::PLAIN, 4987, 0));
    EXPECT_EQ(services.progress.lines,
              (std::vector<std::string>{"0 states examined.", "10 states examined(push=7)."}));
    services.CloseProgress();
}

}  // namespace
}  // namespace hm
