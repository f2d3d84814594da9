/*
 * Runs SolveMethod4 on small levels and checks what it returns, reports and leaves behind. Tests
 * go through the fixture's Solve helper or call the solver directly; the helper replays an answer
 * reported as solved and confirms that the memory was given back. Progress text is captured by
 * headless services, and the goal-room tests read the order and number of phases from those lines.
 * The rest covers the tunnel macro, the skip settings, the state limit, cancelling, the memory
 * limit and repeatability. Settings, language and the framework pointer are global, so the order
 * of setup and teardown matters.
 */
#include <gtest/gtest.h>

#include "AnswerCheck.h"
#include "SolverFixture.h"
#include "framework/Headless.h"
#include "framework/Language.h"
#include "solver4/Method4.h"
#include "solver4/PlainSearch.h"
#include "solver4/ResultCodes.h"

namespace hm {
namespace {

using test::BoxCount;
using test::CheckAnswer;
using test::LevelFromText;

// Microban 1, level 2: small, but not solved before the first progress step.
const char* const MICROBAN_2 =
    "######\n"
    "#    #\n"
    "# #@ #\n"
    "# $* #\n"
    "# .* #\n"
    "#    #\n"
    "######\n";

// A goal room on the right, entered through the one-wide corridor at column 7.
const char* const GOAL_ROOM =
    "##############\n"
    "#     ##     #\n"
    "# $ $  #  .  #\n"
    "#  @ $    .  #\n"
    "#      #  .  #\n"
    "#      ##    #\n"
    "##############\n";

// A box that crosses a three-square tunnel to its goal.
const char* const TUNNEL =
    "############\n"
    "#    ###   #\n"
    "#@$        #\n"
    "#    ###  .#\n"
    "############\n";

// Owns the headless services for the length of one test, so captured progress lines can still be
// read after a solve has returned.
class PlainSearchTest : public test::SolverFixture {
protected:
    void SetUp() override {
        SolverFixture::SetUp();
        // Phase lines are compared as exact English text in these tests, so the language is fixed
        // before any solve.
        AppLanguage().m_bChinese = false;
        SetFramework(&services_);
        services_.OpenProgress("Method4");
    }
    void TearDown() override {
        services_.CloseProgress();
        // The framework holds a pointer to a member of this fixture, so it is cleared before the
        // fixture is destroyed.
        SetFramework(nullptr);
        AppLanguage().m_bChinese = false;
        SolverFixture::TearDown();
    }

    // Solves the level and checks that whatever it returns as solved replays.
    int Solve(const char* text, BoardArray& answer) {
        problem_ = LevelFromText(text);
        int code = SolveMethod4(problem_, answer);
        if (code == RESULT_OK) {
            EXPECT_EQ(CheckAnswer(problem_, answer), "");
        }
        // Checked for every return code, so a cancelled, limited or failed solve must release its
        // states just like a successful one.
        EXPECT_FALSE(StatePoolLive());
        EXPECT_EQ(MemoryBudget::Instance().Used(), 0);
        return code;
    }

    HeadlessServices services_;
    GBoard problem_;
};

TEST_F(PlainSearchTest, AlreadySolvedLevelGivesTheStartPositionAlone) {
    BoardArray answer;
    ASSERT_EQ(Solve("#####\n#@* #\n#####\n", answer), RESULT_OK);
    // An answer holds the start board plus one board per step, so zero steps give one board.
    EXPECT_EQ(answer.GetSize(), 1);
}

TEST_F(PlainSearchTest, SolvesSmallLevelsAndEveryAnswerReplays) {
    const char* const levels[] = {
        MICROBAN_2,
        // Microban 1, level 1.
        "####\n# .#\n#  ###\n#*@  #\n#  $ #\n#  ###\n####\n",
        // Microban 1, level 4.
        "########\n#      #\n# .**$@#\n#      #\n#####  #\n    ####\n",
    };
    for (const char* level : levels) {
        BoardArray answer;
        EXPECT_EQ(Solve(level, answer), RESULT_OK) << level;
        EXPECT_GE(answer.GetSize(), 2) << level;
    }
}

TEST_F(PlainSearchTest, TunnelMacroSlidesTheBoxOnlyWhenOn) {
    // Indexed by the macro setting: element 0 is the run without it, element 1 the run with it.
    int longestStep[2] = {0, 0};
    for (int macro : {0, 1}) {
        ResetSolverSettings();
        Settings().useTunnelMacro = static_cast<uint8_t>(macro);
        Settings().useGoalRoomMacro = 0;  // the tunnel also leads into a goal room
        BoardArray answer;
        ASSERT_EQ(Solve(TUNNEL, answer), RESULT_OK) << "macro " << macro;
        for (int k = 1; k < answer.GetSize(); ++k) {
            MovedBox moved = FindMovedBox(answer.GetAt(k - 1), answer.GetAt(k));
            // A box moves along one axis per step, so the sum of both differences is the number of
            // squares it slid.
            int length = std::abs(moved.tx - moved.sx) + std::abs(moved.ty - moved.sy);
            longestStep[macro] = std::max(longestStep[macro], length);
        }
    }
    EXPECT_EQ(longestStep[0], 1);  // square by square without the macro
    EXPECT_GE(longestStep[1], 3);  // through the whole tunnel in one step with it
}

TEST_F(PlainSearchTest, GoalRoomIsSolvedInTwoPhasesAndMerged) {
    const char* const levels[] = {
        GOAL_ROOM,
        // The room in the top-left corner: the box area's final man square is a goal
        // that the room's last box fills.
        "##########\n"
        "#..##    #\n"
        "#.    $  #\n"
        "#   # $$ #\n"
        "#   #  @ #\n"
        "##########\n",
    };
    for (const char* level : levels) {
        services_.OpenProgress("Method4");
        BoardArray answer;
        ASSERT_EQ(Solve(level, answer), RESULT_OK) << level;
        ASSERT_NE(Solver().gateSquare, 0) << level;
        const auto& lines = services_.progress.lines;
        // Gives the index of the first matching line, or the number of lines if there is none. A
        // missing line therefore compares as last. The chain of strict comparisons ends below that
        // number, which proves that all four lines exist as well as their order.
        auto position = [&](const char* text) {
            return std::find(lines.begin(), lines.end(), text) - lines.begin();
        };
        EXPECT_LT(position("Phase 1 begin."), position("Phase 1 end."));
        EXPECT_LT(position("Phase 1 end."), position("Phase 2 begin."));
        EXPECT_LT(position("Phase 2 begin."), position("Phase 2 end."));
        EXPECT_LT(position("Phase 2 end."), static_cast<long>(lines.size()));
        EXPECT_EQ(Solver().phase, 0) << level;
        EXPECT_EQ(Settings().endManCol, -1) << level;  // phase 2's final square is undone
        // The phases work on separate parts of the level, so a merge that lost a box at the gate
        // or counted it twice would show up as a count other than 3.
        for (int k = 0; k < answer.GetSize(); ++k) EXPECT_EQ(BoxCount(answer.GetAt(k)), 3) << k;
    }
}

TEST_F(PlainSearchTest, SkipSettingsKeepOnePhaseOfTheGoalRoom) {
    // One run with a single phase left on. Phase 1 is the goal room and phase 2 the box area, so
    // skipPhase1 leaves the box area alone.
    struct Case {
        uint8_t skipPhase1, skipPhase2;
        // In the box area a delivered box leaves the board at the gate, so the count falls from 3
        // to 0. In the goal room boxes come in through the gate, so it rises from 0 to 3.
        int firstBoxes, lastBoxes;  // boxes on the first and the last board
        bool solved;                // the last board has every goal filled
    };
    const Case cases[] = {
        {1, 0, 3, 0, false},  // box area alone: every box delivered onto the gate
        {0, 1, 0, 3, true},   // goal room alone: starts empty
    };
    for (const Case& c : cases) {
        ResetSolverSettings();
        Settings().skipPhase1 = c.skipPhase1;
        Settings().skipPhase2 = c.skipPhase2;
        // Opened again for each case. The exact counts below would otherwise include the phase
        // lines of the case before.
        services_.OpenProgress("Method4");
        problem_ = LevelFromText(GOAL_ROOM);
        BoardArray answer;
        ASSERT_EQ(SolveMethod4(problem_, answer), RESULT_OK);
        ASSERT_GE(answer.GetSize(), 2);
        EXPECT_EQ(BoxCount(answer.GetAt(0)), c.firstBoxes);
        EXPECT_EQ(BoxCount(answer.Last()), c.lastBoxes);
        const auto& lines = services_.progress.lines;
        // A phase that is on writes its line exactly once and a skipped one not at all, hence 1
        // minus the setting.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Phase 1 begin."), 1 - c.skipPhase1);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Phase 2 begin."), 1 - c.skipPhase2);
        // With the goal room skipped, the first board has to be the problem itself. The man is
        // masked out of both sides, so only the other cell contents are compared.
        if (c.skipPhase1) {
            for (int y = 0; y < BoardHeight; ++y)
                for (int x = 0; x < BoardWidth; ++x)
                    EXPECT_EQ(answer.GetAt(0).At(x, y) & ~CELL_MAN, problem_.At(x, y) & ~CELL_MAN);
        }
    }
}

TEST_F(PlainSearchTest, StateLimitOfOneEndsBeforeExpanding) {
    Settings().maxStates = 1;
    BoardArray answer;
    // Put in beforehand to show that a solve that hits the limit leaves the caller's array alone
    // instead of clearing it.
    answer.Add(GBoard{});
    EXPECT_EQ(Solve(MICROBAN_2, answer), RESULT_LIMIT_REACHED);
    EXPECT_EQ(answer.GetSize(), 1);  // left as it was
    // The root and the goal states only: nothing was expanded.
    EXPECT_EQ(LastSearchStats().forwardStates, 1);
    EXPECT_GE(LastSearchStats().backwardStates, 1);
}

TEST_F(PlainSearchTest, CancelThroughTheProgressSinkEndsWithInterrupted) {
    // Asks for a cancel at the first pump, whatever number is passed in.
    services_.progress.cancelOnPump = [](int) { return true; };
    BoardArray answer;
    EXPECT_EQ(Solve(MICROBAN_2, answer), RESULT_INTERRUPTED);
    EXPECT_TRUE(answer.IsEmpty());
}

TEST_F(PlainSearchTest, CancelInPhaseOneEndsAfterItsEndLine) {
    services_.progress.cancelOnPump = [](int) { return true; };
    BoardArray answer;
    EXPECT_EQ(Solve(GOAL_ROOM, answer), RESULT_INTERRUPTED);
    const auto& lines = services_.progress.lines;
    // The end line of phase 1 is written even though the phase was cancelled, but the cancel must
    // keep phase 2 from starting.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Phase 1 end."), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Phase 2 begin."), 0);
}

TEST_F(PlainSearchTest, PhaseLinesFollowTheLanguage) {
    AppLanguage().m_bChinese = true;
    BoardArray answer;
    ASSERT_EQ(Solve(GOAL_ROOM, answer), RESULT_OK);
    const auto& lines = services_.progress.lines;
    for (const char* text :
         {"第一阶段搜索开始。", "第一阶段搜索结束。", "第二阶段搜索开始。", "第二阶段搜索结束。"})
        EXPECT_EQ(std::count(lines.begin(), lines.end(), text), 1) << text;
}

TEST_F(PlainSearchTest, OutOfMemoryReturnsMinus99AndTheNextSolveWorks) {
    // 64 KiB is too little for this level, although the same level is solved below once the limit
    // is lifted with 0.
    MemoryBudget::Instance().SetLimit(64 * 1024);
    BoardArray answer;
    EXPECT_EQ(Solve(MICROBAN_2, answer), RESULT_OUT_OF_MEMORY);
    EXPECT_TRUE(answer.IsEmpty());
    MemoryBudget::Instance().SetLimit(0);
    EXPECT_EQ(Solve(MICROBAN_2, answer), RESULT_OK);
}

TEST_F(PlainSearchTest, SameLevelTwiceExaminesTheSameStates) {
    BoardArray first, second;
    ASSERT_EQ(Solve(GOAL_ROOM, first), RESULT_OK);
    // Copied before the second solve, which replaces the statistics.
    int64_t states = SolveSearchStats().states;
    ASSERT_EQ(Solve(GOAL_ROOM, second), RESULT_OK);
    EXPECT_EQ(SolveSearchStats().states, states);
    // Guards against two equal but empty counts.
    EXPECT_GT(states, 0);
    ASSERT_EQ(first.GetSize(), second.GetSize());
    for (int k = 0; k < first.GetSize(); ++k) EXPECT_TRUE(first.GetAt(k).Equals(second.GetAt(k)));
}

}  // namespace
}  // namespace hm
