// Set-up and static analysis of Method4 on small levels drawn in XSB.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/Xsb.h"
#include "framework/Headless.h"
#include "framework/Language.h"
#include "solver4/ResultCodes.h"
#include "solver4/SolverState.h"
#include "solver4/StaticAnalysis.h"

namespace hm {
namespace {

class Method4Analysis : public ::testing::Test {
protected:
    void SetUp() override {
        ResetBoardSize();
        ResetSolverSettings();
        AppLanguage().m_bChinese = false;
        SetFramework(&services);
        services.OpenProgress("test");
    }
    void TearDown() override {
        services.CloseProgress();
        SetFramework(nullptr);
        AppLanguage().m_bChinese = false;
        ResetSolverSettings();
        ResetBoardSize();
    }

    // Reads the level and runs the set-up on it.
    int Setup(const std::string& xsb) {
        std::istringstream in(xsb);
        EXPECT_EQ(ReadXsb(in, board), XSB_OK);
        TakeManFromCells(board);
        return SolverSetup(board);
    }
    static int Sq(int x, int y) { return y * BoardWidth + x; }
    static SolverState& St() { return Solver(); }

    HeadlessServices services;
    GBoard board;
};

TEST_F(Method4Analysis, SetupCodesInTheirOrder) {
    struct Case {
        const char* name;
        const char* xsb;
        int code;
    } cases[] = {
        {"no goal, no man, no box", "###\n# #\n###", RESULT_NO_GOAL},
        {"no goal wins over two men", "######\n#@@$ #\n######", RESULT_NO_GOAL},
        {"counts differ, no man", "#####\n#$..#\n#####", RESULT_BOX_GOAL_MISMATCH},
        {"no man", "#####\n# $.#\n#####", RESULT_BAD_PEOPLE_COUNT},
        {"goal on the border", "####\n#@$.\n####", RESULT_NOT_ENCLOSED},
        {"box reached from the border", "######\n#@.$  \n######", RESULT_NOT_ENCLOSED},
        {"man reached from the border", "######\n  @$.#\n######", RESULT_NOT_ENCLOSED},
        {"floor outside the walls", "  #####  \n  #@$.#  \n  #####  ", RESULT_OK},
    };
    for (const auto& c : cases) EXPECT_EQ(Setup(c.xsb), c.code) << c.name;

    // Floor outside the walls has become wall; corralBoxLimitNow is half the boxes.
    ASSERT_EQ(Setup("   #####   \n   #@$.#   \n   #####   "), RESULT_OK);
    EXPECT_EQ(St().wallMap[Sq(0, 1)], 1);
    EXPECT_EQ(St().wallMap[Sq(10, 1)], 1);
    EXPECT_EQ(St().corralBoxLimitNow, 0);

    // Two men (the reader keeps only one, so the second is drawn in afterwards): 85,
    // unless the counts of boxes and goals differ.
    ASSERT_EQ(Setup("#######\n#@ $. #\n#######"), RESULT_OK);
    board.At(5, 1) = CELL_MAN;
    EXPECT_EQ(SolverSetup(board), RESULT_BAD_PEOPLE_COUNT);
    board.At(3, 1) = CELL_FLOOR;
    EXPECT_EQ(SolverSetup(board), RESULT_BOX_GOAL_MISMATCH);

    // An unknown cell byte (man and box on one square) is a wall and counts nothing.
    ASSERT_EQ(Setup("######\n#@   #\n## $.#\n######"), RESULT_OK);
    board.At(2, 1) = CELL_MAN | CELL_BOX;
    EXPECT_EQ(SolverSetup(board), RESULT_OK);
    EXPECT_EQ(St().wallMap[Sq(2, 1)], 1);
    EXPECT_EQ(St().boxCount, 1);
}

TEST_F(Method4Analysis, DeadEndCorridorIsWalledUpButNotPastAGoal) {
    ASSERT_EQ(Setup("#########\n"
                    "#   #####\n"
                    "# $     #\n"
                    "#  @#####\n"
                    "# $   ..#\n"
                    "#########"),
              RESULT_OK);
    FillDeadEnds();
    for (int x = 4; x <= 7; ++x) EXPECT_EQ(St().wallMap[Sq(x, 2)], 1) << x;
    for (int x = 4; x <= 5; ++x) EXPECT_EQ(St().wallMap[Sq(x, 4)], 0) << x;
    EXPECT_EQ(St().obstacleMap[Sq(4, 2)], OBSTACLE_WALL);
    EXPECT_TRUE(St().prePushes.empty());
    EXPECT_EQ(St().manSquare, Sq(3, 3));
}

TEST_F(Method4Analysis, ManInADeadEndPushesTheBoxOut) {
    // Each push moves the man into the square the box left, which is again a dead end,
    // until the box stands on the goal and no box is left off a goal.
    ASSERT_EQ(Setup("#######\n#@$  .#\n#######"), RESULT_OK);
    FillDeadEnds();
    std::vector<int> expected = {4 * Sq(3, 1) + DIR_RIGHT, 4 * Sq(4, 1) + DIR_RIGHT,
                                 4 * Sq(5, 1) + DIR_RIGHT};
    EXPECT_EQ(St().prePushes, expected);
    EXPECT_EQ(St().manSquare, Sq(4, 1));
    EXPECT_EQ(St().startBoxMap[Sq(5, 1)], 1);
    EXPECT_EQ(St().startBoxMap[Sq(2, 1)], 0);
    for (int x = 1; x <= 3; ++x) EXPECT_EQ(St().wallMap[Sq(x, 1)], 1) << x;
    EXPECT_EQ(St().wallMap[Sq(4, 1)], 0);

    // The man steps out of a dead end without pushing.
    ASSERT_EQ(Setup("######\n#@   #\n## $.#\n######"), RESULT_OK);
    FillDeadEnds();
    EXPECT_TRUE(St().prePushes.empty());
    EXPECT_EQ(St().manSquare, Sq(2, 1));
    EXPECT_EQ(St().wallMap[Sq(1, 1)], 1);
}

TEST_F(Method4Analysis, ManInADeadEndMakesNoPushWhenItIsNotForced) {
    struct Case {
        const char* name;
        const char* xsb;
    } cases[] = {
        {"every box on a goal", "#####\n#@* #\n#####"},
        {"wall behind the box", "#####\n#@$##\n## .#\n#####"},
        {"box behind the box", "#######\n#@$$..#\n#######"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Setup(c.xsb), RESULT_OK) << c.name;
        const int man = St().manSquare;
        std::vector<uint8_t> boxes(St().startBoxMap, St().startBoxMap + St().N);
        FillDeadEnds();
        EXPECT_TRUE(St().prePushes.empty()) << c.name;
        EXPECT_EQ(St().manSquare, man) << c.name;
        EXPECT_EQ(St().wallMap[man], 0) << c.name;
        EXPECT_EQ(std::vector<uint8_t>(St().startBoxMap, St().startBoxMap + St().N), boxes)
            << c.name;
    }
}

TEST_F(Method4Analysis, RequiredFinalManSquareInAnAlcoveIsKept) {
    const char* level = "######\n# $@.#\n### ##\n######";
    ASSERT_EQ(Setup(level), RESULT_OK);
    FillDeadEnds();
    EXPECT_EQ(St().wallMap[Sq(3, 2)], 1);  // an ordinary alcove is walled up

    Settings().endManCol = 3;
    Settings().endManRow = 2;
    ASSERT_EQ(Setup(level), RESULT_OK);
    FillDeadEnds();
    EXPECT_EQ(St().wallMap[Sq(3, 2)], 0);
}

// Non-wall squares as they are after the analysis: 'x' forbidden, '-' allowed.
std::vector<std::string> ForbiddenPicture() {
    const SolverState& st = Solver();
    std::vector<std::string> rows;
    for (int y = 0; y < st.H; ++y) {
        std::string row;
        for (int x = 0; x < st.W; ++x) {
            int s = y * st.W + x;
            row += st.wallMap[s] != 0 ? '#' : st.info[s].boxForbidden != 0 ? 'x' : '-';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST_F(Method4Analysis, ForbiddenSquares) {
    // The box on the top edge can never leave it and no goal lies there: its square is
    // forbidden. The edges and corners reach no goal; the inner squares are reached by
    // the lower box and reach the goals.
    ASSERT_EQ(Setup("#######\n"
                    "# $   #\n"
                    "#  @. #\n"
                    "# $ . #\n"
                    "#     #\n"
                    "#######"),
              RESULT_OK);
    FillDeadEnds();
    MarkForbidden();
    std::vector<std::string> expected = {
        "#######",  //
        "#xxxxx#",  //
        "#x---x#",  //
        "#x---x#",  //
        "#xxxxx#",  //
        "#######",
    };
    EXPECT_EQ(ForbiddenPicture(), expected);
    EXPECT_EQ(St().info[Sq(2, 1)].boxForbidden, 1);
}

// Goal room behind a corridor: a box room, the corridor (5,2), three goals in a dead end.
constexpr const char* GOAL_CORRIDOR =
    "##########\n"
    "#    #####\n"
    "# $$$ ...#\n"
    "#  @ #####\n"
    "##########";

TEST_F(Method4Analysis, GateInACorridorBeforeTheGoalRoom) {
    ASSERT_EQ(Setup(GOAL_CORRIDOR), RESULT_OK);
    StaticAnalysis();
    EXPECT_EQ(St().gateSquare, Sq(5, 2));
    EXPECT_EQ(St().gateDir, DIR_RIGHT);
    EXPECT_EQ(St().info[Sq(3, 2)].distToGate, 2);
    EXPECT_EQ(St().info[Sq(8, 2)].distFromGate, 3);
    EXPECT_EQ(St().info[Sq(8, 2)].distToGate, DIST_INFINITE);  // no way back out
    EXPECT_EQ(St().startManReach[Sq(1, 1)], 1);
    EXPECT_EQ(St().startManReach[Sq(6, 2)], 0);  // behind the boxes
    for (int d = 0; d < 4; ++d) EXPECT_EQ(St().info[Sq(5, 2)].pushSlide[d], 0);
    // A border square has no links.
    for (auto& row : St().info[Sq(0, 2)].manLinks)
        for (auto link : row) EXPECT_EQ(link, 0);
}

TEST_F(Method4Analysis, NoGateWhenGoalsAndBoxesShareTheRoom) {
    ASSERT_EQ(Setup("#######\n"
                    "#     #\n"
                    "# $@$ #\n"
                    "#  .$ #\n"
                    "# ..  #\n"
                    "#######"),
              RESULT_OK);
    StaticAnalysis();
    EXPECT_EQ(St().gateSquare, 0);
    for (int s = 0; s < St().N; ++s) {
        EXPECT_EQ(St().info[s].distToGate, DIST_INFINITE);
        EXPECT_EQ(St().info[s].distFromGate, DIST_INFINITE);
    }
}

TEST_F(Method4Analysis, TunnelBetweenTwoRooms) {
    // Corridor (4,2)-(5,2): its first square is the gate (no slides), the second slides
    // both ways along the row; room squares never slide.
    ASSERT_EQ(Setup("##########\n"
                    "#   ##   #\n"
                    "# $    . #\n"
                    "#  @##   #\n"
                    "##########"),
              RESULT_OK);
    StaticAnalysis();
    ASSERT_EQ(St().gateSquare, Sq(4, 2));
    const SquareInfo& tunnel = St().info[Sq(5, 2)];
    EXPECT_EQ(tunnel.pushSlide[DIR_LEFT], 1);
    EXPECT_EQ(tunnel.pushSlide[DIR_RIGHT], 1);
    EXPECT_EQ(tunnel.pushSlide[DIR_UP], 0);
    EXPECT_EQ(tunnel.pullSlide[DIR_RIGHT], 1);
    EXPECT_EQ(tunnel.manLinks[DIR_LEFT][DIR_RIGHT], 0);
    EXPECT_EQ(tunnel.manLinks[DIR_LEFT][DIR_LEFT], 1);
    for (int d = 0; d < 4; ++d) {
        EXPECT_EQ(St().info[Sq(4, 2)].pushSlide[d], 0) << d;
        EXPECT_EQ(St().info[Sq(2, 2)].pushSlide[d], 0) << d;
        EXPECT_EQ(St().info[Sq(7, 2)].pullSlide[d], 0) << d;
    }
}

using SetList = std::vector<std::pair<int, std::vector<int16_t>>>;

SetList Sets(const std::vector<VolumeSet>& family) {
    SetList list;
    for (const auto& set : family) list.emplace_back(set.capacity, set.squares);
    return list;
}

// The three live squares of the bottom edge cannot reach the goal (3,3); everything
// else reaches every goal and is reached by every box.
constexpr const char* BOTTOM_EDGE =
    "#######\n"
    "#     #\n"
    "# $@$ #\n"
    "#  .$ #\n"
    "# ..  #\n"
    "#######";

TEST_F(Method4Analysis, VolumeSets) {
    ASSERT_EQ(Setup(BOTTOM_EDGE), RESULT_OK);
    StaticAnalysis();
    SetList expected = {{2, {int16_t(Sq(2, 4)), int16_t(Sq(3, 4)), int16_t(Sq(4, 4))}}};
    EXPECT_EQ(Sets(St().forwardVolumeSets), expected);
    EXPECT_TRUE(St().backwardVolumeSets.empty());
    for (int x = 2; x <= 4; ++x) EXPECT_EQ(St().forwardSetsOfSquare[Sq(x, 4)], std::vector<int>{0});
    EXPECT_TRUE(St().forwardSetsOfSquare[Sq(2, 2)].empty());

    // Two squares that cannot reach one of three goals may hold two boxes: dropped.
    ASSERT_EQ(Setup("######\n"
                    "#    #\n"
                    "#$@$ #\n"
                    "# .$ #\n"
                    "# .. #\n"
                    "######"),
              RESULT_OK);
    StaticAnalysis();
    EXPECT_TRUE(St().forwardVolumeSets.empty());

    // Every live square reaches every goal and is reached by every box: no sets.
    ASSERT_EQ(Setup("#######\n"
                    "#     #\n"
                    "# $.  #\n"
                    "#  @  #\n"
                    "#  .$ #\n"
                    "#     #\n"
                    "#######"),
              RESULT_OK);
    StaticAnalysis();
    EXPECT_TRUE(St().forwardVolumeSets.empty());
    EXPECT_TRUE(St().backwardVolumeSets.empty());
    EXPECT_TRUE(St().forwardSetsOfSquare[Sq(2, 2)].empty());
}

TEST_F(Method4Analysis, VolumeSetClock) {
    const std::string positive = "Positive volume set processing timeout, ignored.";
    const std::string negative = "Negtive volume set processing timeout, ignored.";
    struct Case {
        const char* name;
        int maxVolumeTime;
        std::vector<uint32_t> ticks;  // successive readings, the last one repeated
        bool forwardDone;
        bool backwardDone;
    } cases[] = {
        {"limit 0, the clock stands still", 0, {7}, true, true},
        {"limit 0, forward sees one tick", 0, {0, 1, 5}, false, true},
        {"limit 0, every reading advances",
         0,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         false,
         false},
        {"wrap of the counter is one millisecond", 0, {0xFFFFFFFFu, 0}, false, true},
        {"the limit in milliseconds exceeds 32 bits", INT_MAX, {0, 0xFFFFFFF0u}, true, true},
        // Start and one reading per goal (three) stand still; the pruning of the one
        // set left reads the clock too.
        {"limit 0, the clock moves during the pruning", 0, {0, 0, 0, 0, 5}, false, true},
        {"10 s limit, 10001 ms elapsed", 10, {0, 10001}, false, true},
        {"10 s limit, 10000 ms elapsed", 10, {0, 10000}, true, true},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Setup(BOTTOM_EDGE), RESULT_OK);
        FillDeadEnds();
        MarkForbidden();
        Settings().maxVolumeTime = c.maxVolumeTime;
        size_t next = 0;
        services.tickSource = [&] {
            uint32_t t = c.ticks[std::min(next, c.ticks.size() - 1)];
            ++next;
            return t;
        };
        services.progress.lines.clear();
        BuildVolumeSets();
        const auto& lines = services.progress.lines;
        auto has = [&](const std::string& line) {
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        };
        EXPECT_EQ(St().forwardVolumeSets.size(), c.forwardDone ? 1u : 0u) << c.name;
        EXPECT_EQ(has(positive), !c.forwardDone) << c.name;
        EXPECT_EQ(has(negative), !c.backwardDone) << c.name;
        if (!c.forwardDone) {
            EXPECT_TRUE(St().forwardSetsOfSquare[Sq(2, 4)].empty()) << c.name;
        }
    }
    services.tickSource = nullptr;

    // The lines follow the language flag.
    AppLanguage().m_bChinese = true;
    Settings().maxVolumeTime = 0;
    uint32_t tick = 0;
    services.tickSource = [&] { return tick++; };
    services.progress.lines.clear();
    BuildVolumeSets();
    services.tickSource = nullptr;
    std::vector<std::string> expected = {"正向分区容量计算超时，跳过。",
                                         "反向分区容量计算超时，跳过。"};
    EXPECT_EQ(services.progress.lines, expected);
}

TEST_F(Method4Analysis, ProgressLinesAroundTheAnalysis) {
    ASSERT_EQ(Setup(GOAL_CORRIDOR), RESULT_OK);
    StaticAnalysis();
    std::vector<std::string> expected = {"Static analysis begin.", "Static analysis end."};
    EXPECT_EQ(services.progress.lines, expected);
}

TEST_F(Method4Analysis, GoalClassesOfADeadEndGoalCorridor) {
    ASSERT_EQ(Setup(GOAL_CORRIDOR), RESULT_OK);
    std::vector<uint8_t> walls;
    FillDeadEnds();
    MarkForbidden();
    ComputeManLinks();
    FindGate();
    ComputeSlides();
    walls.assign(St().wallMap, St().wallMap + St().N);
    BuildClasses();
    BuildClassWeights();
    EXPECT_EQ(std::vector<uint8_t>(St().wallMap, St().wallMap + St().N), walls);

    // One class per goal, from the open end (class 0) to the closed end.
    std::vector<std::vector<int16_t>> expected = {
        {int16_t(Sq(6, 2))}, {int16_t(Sq(7, 2))}, {int16_t(Sq(8, 2))}};
    EXPECT_EQ(St().goalClasses, expected);

    // Weights (e - d + 1)^2, d the pushes onto the class, e the largest such distance:
    // here (2,2), six pushes from the deepest goal. A goal square weighs most for its
    // own class and nothing for the classes below it (it is walled up for them).
    const int e = 6;
    const auto& deepGoal = St().goalClassWeight[Sq(8, 2)];
    std::vector<int> deepExpected = {0, 0, (e + 1) * (e + 1)};
    EXPECT_EQ(deepGoal, deepExpected);
    EXPECT_EQ(St().goalClassWeight[Sq(2, 2)][2], 1);
    EXPECT_EQ(St().goalClassWeight[Sq(3, 2)][2], (e - 5 + 1) * (e - 5 + 1));
    EXPECT_EQ(St().goalClassWeight[Sq(3, 2)][0], (4 - 3 + 1) * (4 - 3 + 1));
    // The room square (1,1) cannot be pushed anywhere useful: out of reach of every class.
    for (int w : St().goalClassWeight[Sq(1, 1)]) EXPECT_EQ(w, 0);
    EXPECT_TRUE(St().goalClassWeight[Sq(0, 0)].empty());
}

}  // namespace
}  // namespace hm
