#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "SolverFixture.h"
#include "board/Xsb.h"
#include "framework/Headless.h"
#include "solver4/Deadlock.h"
#include "solver4/StaticAnalysis.h"

namespace hm {
namespace {

class DeadlockTest : public test::SolverFixture {
protected:
    // Sets the level up without any analysis: no forbidden squares, no volume sets.
    void Load(const std::string& xsb) {
        std::istringstream in(xsb);
        ASSERT_EQ(ReadXsb(in, board_), XSB_OK);
        ASSERT_EQ(SolverSetup(board_), 0);
        SolverState& st = Solver();
        for (int q = 0; q < SQUARES; ++q) st.info[q] = SquareInfo{};
        st.forwardVolumeSets.clear();
        st.backwardVolumeSets.clear();
        for (auto& list : st.forwardSetsOfSquare) list.clear();
        for (auto& list : st.backwardSetsOfSquare) list.clear();
        st.phase = 0;
        RebuildObstacles();
    }

    // The level as a corral test sees it in a search: the forbidden squares marked, the
    // start position on the obstacleMap and the walls-only reach of the man set.
    void LoadWithForbidden(const std::string& xsb) {
        Load(xsb);
        MarkForbidden();
        RebuildObstacles();
        SetEmptyReach();
    }

    static int Sq(int x, int y) { return y * Solver().W + x; }

    // Applies a push of the box on `from` in direction d on the start position and
    // describes it as the searches do: the new state with its canonical man, and where
    // the man stands beside the box. The obstacleMap is left before the push.
    BoxMove Push(int from, int d) {
        SolverState& st = Solver();
        const int to = from + st.dirStep[d];
        st.obstacleMap[from] = OBSTACLE_FREE;
        st.obstacleMap[to] = OBSTACLE_BOX;
        uint8_t reach[SQUARES];
        FloodFill(from, reach, st.obstacleMap);
        BoxMove move{};
        move.square = static_cast<int16_t>(to);
        move.state = InitRoot(StateFromObstacles(false), st.canonMan, FORWARD);
        for (int k = 0; k < 4; ++k) move.reach[k] = reach[to + st.dirStep[k]];
        st.obstacleMap[to] = OBSTACLE_FREE;
        st.obstacleMap[from] = OBSTACLE_BOX;
        return move;
    }

    // What a search sets at its start: the walls-only reach of the man.
    void SetEmptyReach() {
        SolverState& st = Solver();
        uint8_t walls[SQUARES];
        uint8_t reach[SQUARES];
        for (int q = 0; q < st.N; ++q) walls[q] = st.wallMap[q] != 0 ? OBSTACLE_WALL : 0;
        FloodFill(st.manSquare, reach, walls);
        Layout().emptyReach = st.floodCount;
    }

    bool ObstaclesUnchanged() const {
        return std::memcmp(saved_, Solver().obstacleMap, sizeof saved_) == 0;
    }
    void SaveObstacles() { std::memcpy(saved_, Solver().obstacleMap, sizeof saved_); }

    GBoard board_;
    uint8_t saved_[SQUARES];
};

struct FreezeCase {
    const char* name;
    const char* level;
    int fromX, fromY, dir;
    bool deadlock;
};

TEST_F(DeadlockTest, FreezeTestAfterAPush) {
    const FreezeCase cases[] = {
        {"corner off goal",
         "######\n"
         "#@   #\n"
         "#$  .#\n"
         "#    #\n"
         "######\n",
         1, 2, DIR_DOWN, true},
        {"corner on goal",
         "######\n"
         "#@   #\n"
         "#$   #\n"
         "#.   #\n"
         "######\n",
         1, 2, DIR_DOWN, false},
        {"pair against a wall off goals",
         "#######\n"
         "#@  ..#\n"
         "#  $  #\n"
         "# $   #\n"
         "#######\n",
         3, 2, DIR_DOWN, true},
        {"pair against a wall on goals",
         "#######\n"
         "#@    #\n"
         "#  $  #\n"
         "# *.  #\n"
         "#######\n",
         3, 2, DIR_DOWN, false},
        {"frozen on a goal beside a box off goal",
         "#######\n"
         "#@   .#\n"
         "#  $  #\n"
         "# $.  #\n"
         "#######\n",
         3, 2, DIR_DOWN, true},
        {"free along the wall",
         "#######\n"
         "#@ $..#\n"
         "#  $  #\n"
         "#     #\n"
         "#######\n",
         3, 2, DIR_DOWN, false},
        {"open floor",
         "#######\n"
         "#@  ..#\n"
         "# $   #\n"
         "#   $ #\n"
         "#     #\n"
         "#######\n",
         2, 2, DIR_RIGHT, false},
    };
    for (const FreezeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.level);
        const int from = Sq(c.fromX, c.fromY);
        SaveObstacles();
        EXPECT_EQ(FreezeTest(from, from + Solver().dirStep[c.dir]), c.deadlock);
        EXPECT_TRUE(ObstaclesUnchanged());
    }
}

TEST_F(DeadlockTest, ForbiddenSquaresOnBothSidesBlockAnAxis) {
    Load(
        "#######\n"
        "#@  . #\n"
        "#  $  #\n"
        "#     #\n"
        "#######\n");
    const int q = Sq(3, 2);
    SaveObstacles();
    EXPECT_FALSE(FrozenOnAxis(q, 1));
    Solver().info[q - 1].boxForbidden = 1;
    EXPECT_FALSE(FrozenOnAxis(q, 1));  // one side only
    Solver().info[q + 1].boxForbidden = 1;
    EXPECT_TRUE(FrozenOnAxis(q, 1));
    EXPECT_FALSE(FrozenOnAxis(q, 0));  // the vertical axis is still open
    Solver().info[q - Solver().W].boxForbidden = 1;
    Solver().info[q + Solver().W].boxForbidden = 1;
    EXPECT_TRUE(FreezeTest(q - 1, q));  // frozen off its goal
    EXPECT_TRUE(ObstaclesUnchanged());
}

TEST_F(DeadlockTest, FrozenClusterOnGoals) {
    // Three boxes in an L against the walls; the cluster is frozen.
    Load(
        "#######\n"
        "#@    #\n"
        "#*    #\n"
        "#**   #\n"
        "#######\n");
    SaveObstacles();
    EXPECT_FALSE(FrozenClusterOffGoal(Sq(1, 3)));
    EXPECT_TRUE(ObstaclesUnchanged());
    Load(
        "#######\n"
        "#@    #\n"
        "#$    #\n"
        "#**  .#\n"
        "#######\n");
    EXPECT_TRUE(FrozenClusterOffGoal(Sq(1, 3)));
    EXPECT_TRUE(FrozenClusterOffGoal(Sq(2, 3)));
    // A box off goal touching the cluster that can still move away does not count.
    Load(
        "#######\n"
        "#@    #\n"
        "# $   #\n"
        "#**  .#\n"
        "#######\n");
    EXPECT_FALSE(FrozenClusterOffGoal(Sq(1, 3)));
    // A box pushed along the wall beside the cluster cannot leave it: nobody can
    // stand on either side of it along the row.
    Load(
        "#######\n"
        "#@    #\n"
        "#     #\n"
        "#**$ .#\n"
        "#######\n");
    EXPECT_TRUE(FrozenClusterOffGoal(Sq(1, 3)));
}

TEST_F(DeadlockTest, VolumeSetOverCapacity) {
    Load(
        "#######\n"
        "#@  ..#\n"
        "# $$  #\n"
        "#     #\n"
        "#######\n");
    SolverState& st = Solver();
    const int a = Sq(2, 2);
    const int b = Sq(3, 2);
    const int c = Sq(4, 2);
    st.forwardVolumeSets.push_back(
        VolumeSet{1, {static_cast<int16_t>(a), static_cast<int16_t>(b), static_cast<int16_t>(c)}});
    for (int q : {a, b, c}) st.forwardSetsOfSquare[q].push_back(0);
    EXPECT_TRUE(VolumeTest(a, true));
    EXPECT_TRUE(VolumeTest(0, true));
    EXPECT_FALSE(VolumeTest(a, false));        // the other family holds no set
    EXPECT_FALSE(VolumeTest(Sq(2, 3), true));  // no set holds the square
    st.obstacleMap[a] = OBSTACLE_FREE;
    EXPECT_FALSE(VolumeTest(b, true));
}

// Two boxes close the gap to a pocket below them; the other two stand on goals.
constexpr const char* kClosedPocket =
    "########\n"
    "#**@ ..#\n"
    "#  $   #\n"
    "##$ ####\n"
    "##  ####\n"
    "########\n";
// The same with a deeper room below the gap: a box pushed in twice lets the man in.
// (With a room two rows deep the boxes would seal it: the corral test says deadlock.)
constexpr const char* kOpenRoom =
    "########\n"
    "#**@ ..#\n"
    "#  $   #\n"
    "##$ ####\n"
    "#    ###\n"
    "#    ###\n"
    "#    ###\n"
    "########\n";

TEST_F(DeadlockTest, CorralThatCannotOpenIsADeadlock) {
    LoadWithForbidden(kClosedPocket);
    StatePoolScope pool;
    StateTable cache;
    const int from = Sq(3, 2);
    const BoxMove move = Push(from, DIR_DOWN);
    ASSERT_EQ(move.reach[DIR_DOWN], 0);
    ASSERT_EQ(Solver().corralBoxLimitNow, 2);
    SaveObstacles();
    // No room for the freeze test: the boxes can still move up and down.
    EXPECT_FALSE(FreezeTest(from, move.square));
    EXPECT_TRUE(CorralTest(from, move, cache));
    EXPECT_TRUE(ObstaclesUnchanged());
    EXPECT_GT(cache.Count(), 0u);
    EXPECT_TRUE(CorralTest(from, move, cache));  // again, from the cache
    EXPECT_TRUE(ObstaclesUnchanged());

    // A boundary of more boxes than the limit is never judged.
    StateTable fresh;
    Solver().corralBoxLimitNow = 1;
    EXPECT_FALSE(CorralTest(from, move, fresh));
    EXPECT_EQ(fresh.Count(), 0u);
    EXPECT_TRUE(ObstaclesUnchanged());
}

TEST_F(DeadlockTest, CorralThatOpensIsNotADeadlockAndIsCached) {
    LoadWithForbidden(kOpenRoom);
    StatePoolScope pool;
    StateTable cache;
    const int from = Sq(3, 2);
    const BoxMove move = Push(from, DIR_DOWN);
    SaveObstacles();
    uint8_t forbidden[SQUARES];
    for (int q = 0; q < SQUARES; ++q) forbidden[q] = Solver().info[q].boxForbidden;

    EXPECT_FALSE(CorralTest(from, move, cache));
    EXPECT_TRUE(ObstaclesUnchanged());
    const size_t cached = cache.Count();
    ASSERT_GT(cached, 0u);
    EXPECT_FALSE(CorralTest(from, move, cache));
    EXPECT_EQ(cache.Count(), cached);
    // The second answer comes from the cache: a changed verdict there is believed.
    cache.ForEach([](SearchState* s) { s->flags &= ~CORRAL_SOLVABLE; });
    EXPECT_TRUE(CorralTest(from, move, cache));
    EXPECT_TRUE(ObstaclesUnchanged());
    for (int q = 0; q < SQUARES; ++q) ASSERT_EQ(Solver().info[q].boxForbidden, forbidden[q]);

    // A push that leaves no unreachable free square beside the box runs no corral search.
    StateTable fresh;
    const BoxMove side = Push(Sq(3, 2), DIR_RIGHT);
    EXPECT_FALSE(CorralTest(Sq(3, 2), side, fresh));
    EXPECT_EQ(fresh.Count(), 0u);
    // Nor does a box that left through the gate.
    BoxMove gone = move;
    gone.square = -1;
    EXPECT_FALSE(CorralTest(from, gone, fresh));
    EXPECT_TRUE(ObstaclesUnchanged());
}

// The room below the gap two rows deep: a box pushed in seals it again.
constexpr const char* kShallowRoom =
    "########\n"
    "#**@ ..#\n"
    "#  $   #\n"
    "##$ ####\n"
    "#    ###\n"
    "#    ###\n"
    "########\n";

// A corral test meets, inside its search, a position another corral test proved
// solvable: the corral is no deadlock, and its own position is learnt as solvable.
TEST_F(DeadlockTest, CorralReachingAKnownSolvablePositionIsNotADeadlock) {
    LoadWithForbidden(kShallowRoom);
    StatePoolScope pool;
    StateTable cache;
    const int from = Sq(3, 2);
    const BoxMove move = Push(from, DIR_DOWN);
    SaveObstacles();
    // A first test caches every position of the closed corral (the gap's own and those
    // after pushes into the room) as not solvable.
    ASSERT_TRUE(CorralTest(from, move, cache));
    ASSERT_GT(cache.Count(), 1u);
    // Forget the corral's own position (the one without a parent) and let every later
    // one be known solvable.
    SearchState* own = nullptr;
    cache.ForEach([&own](SearchState* s) {
        if (s->parent == nullptr) own = s;
    });
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(cache.RemoveState(own), own);
    cache.ForEach([](SearchState* s) { s->flags |= CORRAL_SOLVABLE; });
    const size_t known = cache.Count();

    EXPECT_FALSE(CorralTest(from, move, cache));
    EXPECT_TRUE(ObstaclesUnchanged());
    EXPECT_EQ(cache.Count(), known + 1);
    const SearchState* learnt = cache.Find(own);
    ASSERT_NE(learnt, nullptr);
    EXPECT_NE(learnt->flags & CORRAL_SOLVABLE, 0u);
    EXPECT_FALSE(CorralTest(from, move, cache));  // now straight from the cache
}

// A wide room closed by the box pushed into its door. Its loose boxes can take more
// arrangements than one corral search may visit, and it never opens: the box in the
// floor's niche cannot move, so the square below it stays out of the man's reach.
constexpr const char* kWideSealedRoom =
    "################\n"
    "#     #        #\n"
    "#     #        #\n"
    "#   @$   $ $   #\n"
    "#     #        #\n"
    "#.....#  $     #\n"
    "#     #        #\n"
    "#     #        #\n"
    "##########$#####\n"
    "########## #####\n"
    "################\n";

TEST_F(DeadlockTest, CorralWithTooManyPositionsIsNotJudged) {
    LoadWithForbidden(kWideSealedRoom);
    Solver().corralBoxLimitNow = 6;
    StatePoolScope pool;
    StateTable cache;
    const int from = Sq(5, 3);
    const BoxMove move = Push(from, DIR_RIGHT);
    ASSERT_EQ(move.reach[DIR_RIGHT], 0);
    // All five boxes bound the corral, within the limit: the search itself gives up.
    SolverState& st = Solver();
    st.obstacleMap[from] = OBSTACLE_FREE;
    st.obstacleMap[move.square] = OBSTACLE_BOX;
    int16_t boxes[SQUARES];
    EXPECT_EQ(FindCorralBoxes(Sq(7, 3), move.state, boxes), 5);
    st.obstacleMap[move.square] = OBSTACLE_FREE;
    st.obstacleMap[from] = OBSTACLE_BOX;
    SaveObstacles();

    EXPECT_FALSE(CorralTest(from, move, cache));
    EXPECT_EQ(cache.Count(), 0u);  // no verdict is kept
    EXPECT_TRUE(ObstaclesUnchanged());
}

// The state pool running out at every point of a corral test (before its reduced
// position's record, between trial pushes, with a trial push applied): the position is
// left exactly as it was.
TEST_F(DeadlockTest, CorralTestOutOfMemoryLeavesThePositionAsItWas) {
    LoadWithForbidden(kOpenRoom);
    const int from = Sq(3, 2);
    bool threw = false;
    bool finished = false;
    for (int spare = 0; spare < 200 && !finished; ++spare) {
        StatePoolScope pool;
        StateTable cache;
        const BoxMove move = Push(from, DIR_DOWN);
        SaveObstacles();
        // The cache's table is allocated before the budget closes (a record no corral
        // search makes: every box of the level). Push and this took the first records
        // of the pool's first block; leave `spare` of the others, and no budget for
        // another block.
        cache.InsertOrFind(CopyState(move.state));
        for (int i = 2; i < POOL_BLOCK - spare; ++i) NewState();
        MemoryBudget::Instance().SetLimit(MemoryBudget::Instance().Used());
        try {
            EXPECT_FALSE(CorralTest(from, move, cache));
            finished = true;
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        MemoryBudget::Instance().SetLimit(0);
        ASSERT_TRUE(ObstaclesUnchanged()) << "spare records " << spare;
    }
    EXPECT_TRUE(threw);
    EXPECT_TRUE(finished);
}

TEST_F(DeadlockTest, CorralBoxesAreTheBoundaryThenTheCornerBoxes) {
    // The corral below the row of boxes; the box at (5,3) touches it only at a corner.
    Load(
        "#########\n"
        "#@ ....*#\n"
        "#       #\n"
        "#$$$ $  #\n"
        "#    ## #\n"
        "#########\n");
    StatePoolScope pool;
    SearchState* state = StateFromObstacles(false);
    int16_t list[SQUARES];
    Solver().corralBoxLimitNow = 6;
    // (4,3) is the only way in; close it.
    Solver().obstacleMap[Sq(4, 3)] = OBSTACLE_WALL;
    SaveObstacles();
    const int count = FindCorralBoxes(Sq(1, 4), state, list);
    ASSERT_EQ(count, 4);
    EXPECT_EQ(std::vector<int16_t>(list, list + 3),
              (std::vector<int16_t>{static_cast<int16_t>(Sq(1, 3)), static_cast<int16_t>(Sq(2, 3)),
                                    static_cast<int16_t>(Sq(3, 3))}));
    EXPECT_EQ(list[3], Sq(5, 3));
    Solver().corralBoxLimitNow = 2;
    EXPECT_EQ(FindCorralBoxes(Sq(1, 4), state, list), -1);
    EXPECT_TRUE(ObstaclesUnchanged());
}

struct InitialCase {
    const char* name;
    const char* level;
    std::function<void()> change;  // after the analysis
    bool feasible;
};

TEST_F(DeadlockTest, InitialCheck) {
    const char* open =
        "#######\n"
        "#@    #\n"
        "# $ . #\n"
        "#     #\n"
        "#######\n";
    auto volume = [](bool forward, int x, int y) {
        return [forward, x, y] {
            SolverState& st = Solver();
            auto& family = forward ? st.forwardVolumeSets : st.backwardVolumeSets;
            auto& lists = forward ? st.forwardSetsOfSquare : st.backwardSetsOfSquare;
            const int q = y * st.W + x;
            family.push_back(VolumeSet{0, {static_cast<int16_t>(q)}});
            lists[q].push_back(static_cast<int>(family.size()) - 1);
        };
    };
    const InitialCase cases[] = {
        {"open room", open, nullptr, true},
        {"start box in a corner",
         "######\n"
         "#$ @ #\n"
         "#   .#\n"
         "######\n",
         nullptr, false},
        {"forward set over capacity at the start", open, volume(true, 2, 2), false},
        {"backward set over capacity when solved", open, volume(false, 4, 2), false},
        {"set over capacity elsewhere only", open, volume(true, 3, 3), true},
        {"start pair frozen off goals",
         "#######\n"
         "#@    #\n"
         "#     #\n"
         "#.$$. #\n"
         "#######\n",
         nullptr, false},
        {"frozen cluster on goals",
         "#######\n"
         "#@    #\n"
         "#     #\n"
         "#**   #\n"
         "#######\n",
         nullptr, true},
    };
    for (const InitialCase& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.level);
        StaticAnalysis();
        if (c.change) c.change();
        EXPECT_EQ(InitialCheck(), c.feasible);
    }
}

}  // namespace
}  // namespace hm
