// Method1 on small levels: the level checks with their codes, answers replayed through
// the LURD text to a solved position, and agreement with Method4 on which levels have a
// solution and with the push-optimal search on how few pushes they can take.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "board/Xsb.h"
#include "document/Lurd.h"
#include "solver1/Method1.h"
#include "solver4/Method4.h"
#include "solver4/ResultCodes.h"
#include "solver4/SearchCore.h"
#include "solver4/SolverState.h"

namespace hm {
namespace {

class Method1Test : public ::testing::Test {
protected:
    void SetUp() override {
        ResetBoardSize();
        ResetSolverSettings();
    }
    void TearDown() override {
        ReleaseStatePool();
        ResetBoardSize();
        ResetSolverSettings();
    }

    // A level in editing form; sets the level size.
    static GBoard Level(const std::string& xsb) {
        std::istringstream in(xsb);
        GBoard board;
        EXPECT_EQ(ReadXsb(in, board), XSB_OK) << xsb;
        TakeManFromCells(board);
        return board;
    }

    // The answer's LURD text replayed from the level: empty when it ends solved with one
    // push per answer step, else what went wrong.
    static std::string ReplayProblem(const GBoard& level, const BoardArray& answer) {
        if (answer.IsEmpty()) return "empty answer";
        if (!answer.GetAt(0).Equals(level)) return "state 0 is not the level";
        LurdText text = BuildLurd(answer, level.manX, level.manY);
        if (!text.AllStraightPushes()) return "step " + std::to_string(text.badStep);
        BoardArray replayed;
        ReplayResult replay = ReplayLurd(replayed, level, text.text);
        if (replay.code != LURD_OK) return "replay code " + std::to_string(replay.code);
        if (replay.pushes != answer.GetSize() - 1) return "not one state per push";
        return {};
    }
};

// Twenty boxes on goals in a level of 12 columns by 4 rows; `boxes` of them are kept.
std::string StackedBoxes(int boxes) {
    std::string rows[2] = {"#", "#"};
    for (int i = 0; i < 20; ++i) rows[i / 10] += i < boxes ? '*' : ' ';
    return "############\n" + rows[0] + "#\n" + rows[1] + "#\n#@         #\n############";
}

TEST_F(Method1Test, LevelChecksGiveTheirCodesAndLeaveTheAnswer) {
    struct Case {
        const char* name;
        std::string level;
        int code;
    } cases[] = {
        {"13 columns", "#############\n#@$.        #\n#############", METHOD1_TOO_WIDE},
        {"11 rows",
         "############\n#@$.#\n#   #\n#   #\n#   #\n#   #\n#   #\n#   #\n#   #\n#   #\n#####",
         METHOD1_TOO_HIGH},
        {"12 columns, 10 rows",
         "############\n#@$.#\n#   #\n#   #\n#   #\n#   #\n#   #\n#   #\n#   #\n#####",
         METHOD1_SOLVED},
        {"20 boxes", StackedBoxes(20), METHOD1_TOO_MANY_BOXES},
        {"19 boxes are searched", StackedBoxes(19), METHOD1_SOLVED},
        {"no goal", "#####\n#@$ #\n#####", METHOD1_NO_GOAL},
        {"unequal counts", "######\n#@$$.#\n######", METHOD1_BOX_GOAL_MISMATCH},
        {"no man", "#####\n#$. #\n#####", METHOD1_BAD_PEOPLE_COUNT},
        {"goal on the border", "####\n#@$.\n####", METHOD1_NOT_ENCLOSED},
        {"floor leading out", "######\n#@$. \n######", METHOD1_NOT_ENCLOSED},
        {"outside floor is harmless", "  #####\n  #@$.#\n  #####", METHOD1_SOLVED},
        {"no solution", "######\n#@.$ #\n######", METHOD1_NO_SOLUTION},
    };
    for (const auto& c : cases) {
        GBoard level = Level(c.level);
        BoardArray answer;
        answer.Add(level);
        Method1Result result = SolveMethod1(level, answer);
        EXPECT_EQ(result.code, c.code) << c.name;
        if (c.code != METHOD1_SOLVED) {
            EXPECT_EQ(answer.GetSize(), 1) << c.name;
        }
    }
    // Two men: the reader keeps one, so the second is painted in.
    GBoard twoMen = Level("######\n#@$. #\n######");
    twoMen.At(4, 1) = CELL_MAN;
    BoardArray answer;
    EXPECT_EQ(SolveMethod1(twoMen, answer).code, METHOD1_BAD_PEOPLE_COUNT);
    EXPECT_TRUE(answer.IsEmpty());
}

TEST_F(Method1Test, AnswersReplayToSolvedWithOneStatePerPush) {
    struct Case {
        const char* name;
        const char* level;
        int pushes;  // -1: not checked
    } cases[] = {
        {"already solved", "#####\n#@* #\n#####", 0},
        {"man on a goal", "######\n#+   #\n# $  #\n#    #\n######", 2},
        {"one box", "#######\n#@$ . #\n#     #\n#######", 2},
        {"two boxes", "########\n#@$  . #\n#  $   #\n#   .  #\n########", 5},
        {"three boxes", "#######\n#@    #\n# $$$ #\n# ... #\n#     #\n#######", -1},
        {"four boxes", "#######\n#@    #\n# $$$ #\n# $.. #\n#  .. #\n#######", -1},
        {"microban 1", "####\n# .#\n#  ###\n#*@  #\n#  $ #\n#  ###\n####", 8},
    };
    for (const auto& c : cases) {
        GBoard level = Level(c.level);
        BoardArray answer;
        Method1Result result = SolveMethod1(level, answer);
        ASSERT_EQ(result.code, METHOD1_SOLVED) << c.name;
        EXPECT_EQ(ReplayProblem(level, answer), "") << c.name;
        if (c.pushes >= 0) {
            EXPECT_EQ(answer.GetSize() - 1, c.pushes) << c.name;
        }
        // A second run in the same process stores the same positions.
        BoardArray again;
        EXPECT_EQ(SolveMethod1(level, again).stored, result.stored) << c.name;
    }
    // The man's start square is loaded with the man and the goal: the box ends there.
    GBoard level = Level("######\n#+   #\n# $  #\n#    #\n######");
    BoardArray answer;
    ASSERT_TRUE(SolveMethod1(level, answer).Solved());
    EXPECT_EQ(answer.GetAt(0).At(1, 1), CELL_MAN | CELL_GOAL);
    EXPECT_EQ(answer.Last().At(1, 1), CELL_BOX | CELL_GOAL);
}

TEST_F(Method1Test, AgreesWithMethod4AndNeverBeatsThePushOptimalSearch) {
    const char* levels[] = {
        // Microban 2 and 3.
        "######\n#    #\n# #@ #\n# $* #\n# .* #\n#    #\n######",
        "  ####\n###  ####\n#     $ #\n# #  #$ #\n# . .#@ #\n#########",
        // Four boxes: the closed-area test runs.
        "#######\n#.@ $.#\n# $$  #\n#. $ .#\n#######",
        "########\n#  .   #\n# $$$$ #\n# .@ . #\n#  .   #\n########",
        "#######\n#@    #\n# $$$ #\n# $.. #\n#  .. #\n#######",
        // Pushing the box onto its goal freezes it with the box below, both on goals, while
        // the box above can still move: no deadlock, and the only first push.
        "#######\n#.$ ###\n##.$ @#\n##*####\n#######",
        // No solution: boxes locked in a square, or in a row against a wall.
        "######\n#.  .#\n# $$ #\n#@$$ #\n#.  .#\n######",
        "######\n#    #\n# $$ #\n# $$ #\n#@...#\n#   .#\n######",
        "#######\n#@    #\n#$$   #\n#   ..#\n#######",
    };
    for (const char* text : levels) {
        GBoard level = Level(text);
        BoardArray answer;
        Method1Result result = SolveMethod1(level, answer);
        BoardArray plain;
        const int method4 = SolveMethod4(level, plain);
        ASSERT_TRUE(method4 == RESULT_OK || method4 == RESULT_NO_SOLUTION) << text;
        EXPECT_EQ(result.code, method4 == RESULT_OK ? METHOD1_SOLVED : METHOD1_NO_SOLUTION) << text;
        if (!result.Solved()) continue;
        EXPECT_EQ(ReplayProblem(level, answer), "") << text;
        BoardArray optimal;
        ASSERT_EQ(SolveBestPush(level, optimal), RESULT_OK) << text;
        EXPECT_GE(answer.GetSize() - 1, BuildLurd(optimal, level.manX, level.manY).pushes) << text;
    }
}

}  // namespace
}  // namespace hm
