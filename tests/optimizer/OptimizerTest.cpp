#include <gtest/gtest.h>

#include "tests/optimizer/OptimizerFixture.h"

#include <fstream>
#include <sstream>

#include "board/Xsb.h"
#include "document/Lurd.h"
#include "framework/Headless.h"
#include "optimizer/Optimizer.h"
#include "solver4/Method4.h"
#include "solver4/SearchCore.h"
#include "solver4/SolverState.h"

namespace hm {
namespace {

class OptimizerTest : public test::OptimizerFixture {};
using test::TWO_ROWS;

constexpr const char* TWO_ROWS_WASTEFUL = "rRdrruLdlluRRRdllldRurrdLulldRRR";

TEST_F(OptimizerTest, WindowEndAndManAfterPush) {
    GBoard start = Level(TWO_ROWS);
    BoardArray answer = Replay(start, TWO_ROWS_WASTEFUL);
    ASSERT_EQ(answer.GetSize(), 11);
    static BoxLabels labels;
    WindowSpan first = WindowEnd(answer, 0, 1, labels);
    EXPECT_EQ(first.end, 5);  // the first box's five pushes
    EXPECT_EQ(first.boxes, 1);
    EXPECT_EQ(labels[1][6], 1);   // the pushed box, labelled where it ended
    EXPECT_EQ(labels[3][3], -1);  // the other box, not pushed yet
    WindowSpan all = WindowEnd(answer, 0, 2, labels);
    EXPECT_EQ(all.end, 10);
    EXPECT_EQ(all.boxes, 2);
    EXPECT_EQ(WindowEnd(answer, 4, 1, labels).end, 5);

    Square man = ManAfterPush(answer.GetAt(0), answer.GetAt(1));  // pushed right
    EXPECT_EQ(man.x, 3);
    EXPECT_EQ(man.y, 1);
    man = ManAfterPush(answer.GetAt(1), answer.GetAt(2));  // pushed left
    EXPECT_EQ(man.x, 4);
}

TEST_F(OptimizerTest, NothingToDoLeavesTheAnswerAndOpensNoProgressWindow) {
    GBoard start = Level(TWO_ROWS);
    BoardArray answer = Replay(start, TWO_ROWS_WASTEFUL);
    BoardArray single;
    single.Add(answer.GetAt(0));
    for (const auto& [source, begin] : std::vector<std::pair<const BoardArray*, int>>{
             {&single, 0}, {&answer, 10}, {&answer, 99}}) {
        OptimizeRequest request{begin, start.manX, start.manY, OPTIMIZE_PUSH, 4, false, 0};
        BoardArray working;
        OptimizeAnswer(request, *source, working);
        ASSERT_EQ(working.GetSize(), source->GetSize());
        for (int i = 0; i < working.GetSize(); ++i)
            EXPECT_TRUE(working.GetAt(i).Equals(source->GetAt(i)));
    }
    EXPECT_TRUE(fw.closedRuns.empty());
}

TEST_F(OptimizerTest, QuickerAndBetterModesShortenEveryWindowAndKeepTheSolverSettings) {
    for (bool full : {false, true}) {
        fw.closedRuns.clear();
        GBoard start = Level(TWO_ROWS);
        BoardArray answer = Replay(start, TWO_ROWS_WASTEFUL);
        // The windows set their own state limit and required final man squares.
        Settings().maxStates = 12345;
        Settings().endManCol = 7;
        Settings().endManRow = 3;
        const SolverSettings before = Settings();
        OptimizeRequest request{0, start.manX, start.manY, OPTIMIZE_PUSH, 1, full, 0};
        BoardArray working;
        OptimizeAnswer(request, answer, working);
        EXPECT_TRUE(Settings() == before) << "the solver settings are restored";
        LurdText result = CheckedResult(start, working);
        EXPECT_EQ(result.pushes, 6) << full;
        // In Quicker mode the box the first window never pushes was a wall there; it is
        // a plain box again in the replaced states.
        EXPECT_EQ(working.GetAt(1).At(3, 3), CELL_BOX);
        EXPECT_EQ(WindowLines().size(), 2u) << full;
        EXPECT_EQ(WindowLines().front(), "\nOptimizing 0-5 of 11.");
    }
}

TEST_F(OptimizerTest, OneWindowWhenTheBoxLimitCoversEveryBox) {
    GBoard start = Level(TWO_ROWS);
    BoardArray answer = Replay(start, TWO_ROWS_WASTEFUL);
    OptimizeRequest request{0, start.manX, start.manY, OPTIMIZE_MOVE_PUSH, 2, false, 0};
    BoardArray working;
    OptimizeAnswer(request, answer, working);
    EXPECT_EQ(WindowLines(), std::vector<std::string>{"\nOptimizing 0-10 of 11."});
    LurdText result = CheckedResult(start, working);
    LurdText before = BuildLurd(answer, start.manX, start.manY);
    EXPECT_LT(result.moves, before.moves);
}

// A stop in the second window keeps the first one's gain, with or without every box
// movable: the user presses Cancel once the second window's line has appeared, or every
// window takes a second against a time limit of one and a half.
TEST_F(OptimizerTest, StopInTheSecondWindowKeepsTheFirstImprovement) {
    GBoard start = Level(TWO_ROWS);
    BoardArray answer = Replay(start, TWO_ROWS_WASTEFUL);
    auto windows = [this] {
        uint32_t count = 0;
        for (const auto& line : fw.progress.lines) count += line.rfind("\nOptimizing", 0) == 0;
        return count;
    };
    for (bool byTime : {false, true})
        for (bool full : {false, true}) {
            fw.closedRuns.clear();
            fw.progress.cancelOnPump = nullptr;
            fw.tickSource = nullptr;
            OptimizeRequest request{0, start.manX, start.manY, OPTIMIZE_PUSH, 1, full, 0};
            if (byTime) {
                fw.tickSource = [&windows] { return 1000 * windows(); };
                request.timeLimit = 1.5;
            } else {
                fw.progress.cancelOnPump = [&windows](int) { return windows() >= 2; };
            }
            BoardArray working;
            OptimizeAnswer(request, answer, working);
            EXPECT_EQ(CheckedResult(start, working).pushes, 3 + 5) << byTime << full;
            EXPECT_EQ(WindowLines().size(), 2u) << byTime << full;
            EXPECT_EQ(CurrentProgress(), nullptr);
        }
}

// Known solutions and plain-search answers of a few collection levels, in every mode:
// always solved, never worse in the mode's measure.
TEST_F(OptimizerTest, CollectionAnswersStaySolvedAndNeverGetWorse) {
    for (int level : {1, 2, 3}) {
        GBoard start;
        BoardArray known;
        ASSERT_TRUE(Collection(level, start, known));
        BoardArray plain;
        ASSERT_EQ(SolveMethod4(start, plain), 0);
        for (const BoardArray* answer : {&known, &plain}) {
            LurdText before = BuildLurd(*answer, start.manX, start.manY);
            for (int mode : {OPTIMIZE_PUSH, OPTIMIZE_PUSH_MOVE, OPTIMIZE_MOVE_PUSH}) {
                OptimizeRequest request{0, start.manX, start.manY, mode, 2, false, 0};
                BoardArray working;
                OptimizeAnswer(request, *answer, working);
                LurdText after = CheckedResult(start, working);
                if (mode == OPTIMIZE_MOVE_PUSH)
                    EXPECT_LE(after.moves, before.moves) << level << " mode " << mode;
                else
                    EXPECT_LE(after.pushes, before.pushes) << level << " mode " << mode;
            }
        }
    }
}

// The measure a mode never worsens: moves first in the move mode, else pushes first.
std::pair<int, int> Measure(int mode, const LurdText& text) {
    if (mode == OPTIMIZE_MOVE_PUSH) return {text.moves, text.pushes};
    return {text.pushes, text.moves};
}

// The thorough mode on wasteful, known, plain-search and already optimal answers, in
// every mode: always solved, never worse, and at least as good as one pass.
TEST_F(OptimizerTest, ThoroughModeNeverLengthensAnAnswer) {
    struct Case {
        std::string name;
        GBoard start;
        BoardArray answer;
    };
    std::vector<Case> cases;
    GBoard twoRows = Level(TWO_ROWS);
    cases.push_back({"wasteful", twoRows, Replay(twoRows, TWO_ROWS_WASTEFUL)});
    for (int level : {1, 2, 3}) {
        GBoard start;
        BoardArray known, plain, optimal;
        ASSERT_TRUE(Collection(level, start, known));
        ASSERT_EQ(SolveMethod4(start, plain), 0);
        ASSERT_EQ(SolveBestMoveBestPush(start, optimal), 0);
        const std::string name = "microban1-" + std::to_string(level);
        cases.push_back({name + " known", start, std::move(known)});
        cases.push_back({name + " plain", start, std::move(plain)});
        cases.push_back({name + " move-optimal", start, std::move(optimal)});
    }
    for (const Case& c : cases) {
        LurdText before = BuildLurd(c.answer, c.start.manX, c.start.manY);
        for (int mode : {OPTIMIZE_PUSH, OPTIMIZE_PUSH_MOVE, OPTIMIZE_MOVE_PUSH}) {
            OptimizeRequest request{0, c.start.manX, c.start.manY, mode, 2, false, 0};
            BoardArray single;
            OptimizeAnswer(request, c.answer, single);
            LurdText onePass = BuildLurd(single, c.start.manX, c.start.manY);
            request.thorough = true;
            BoardArray thorough;
            OptimizeAnswer(request, c.answer, thorough);
            LurdText after = CheckedResult(c.start, thorough);
            EXPECT_LE(Measure(mode, after), Measure(mode, before)) << c.name << " mode " << mode;
            EXPECT_LE(Measure(mode, after), Measure(mode, onePass)) << c.name << " mode " << mode;
            if (c.name.find("move-optimal") != std::string::npos && mode == OPTIMIZE_MOVE_PUSH) {
                EXPECT_EQ(after.moves, before.moves) << c.name;
            }
        }
    }
    // The wasteful answer needs 6 pushes; in the push mode the passes must find them.
    OptimizeRequest request{0, twoRows.manX, twoRows.manY, OPTIMIZE_PUSH, 2, false, 0};
    request.thorough = true;
    BoardArray working;
    OptimizeAnswer(request, cases.front().answer, working);
    EXPECT_EQ(BuildLurd(working, twoRows.manX, twoRows.manY).pushes, 6);
    EXPECT_EQ(CurrentProgress(), nullptr);
}

// Stopping in the middle of the thorough mode, by the user or by the time budget,
// returns the answer as the vicinity search and the finished windows left it: solved and
// never longer (here the vicinity search, which goes first, finds the 6 pushes).
TEST_F(OptimizerTest, ThoroughModeStoppedInTheMiddleKeepsTheBestSoFar) {
    GBoard start = Level(TWO_ROWS);
    BoardArray answer = Replay(start, TWO_ROWS_WASTEFUL);
    OptimizeRequest request{0, start.manX, start.manY, OPTIMIZE_PUSH, 1, false, 0};
    request.thorough = true;
    auto passLines = [](const std::vector<std::string>& lines) {
        int passes = 0;
        for (const auto& line : lines)
            passes += line.rfind("\nThorough optimization, pass", 0) == 0;
        return passes;
    };

    // The user presses Cancel once the second pass has begun: the answer of the first
    // pass comes back, and no further pass starts.
    fw.progress.cancelOnPump = [this, &passLines](int) {
        return passLines(fw.progress.lines) >= 2;
    };
    BoardArray cancelled;
    OptimizeAnswer(request, answer, cancelled);
    EXPECT_EQ(CheckedResult(start, cancelled).pushes, 6);
    EXPECT_EQ(passLines(fw.closedRuns.back()), 2);
    fw.progress.cancelOnPump = nullptr;

    // Every window takes a second, against a budget of one and a half: the window
    // passes' share of it ends after their first window.
    fw.tickSource = [this] {
        uint32_t windows = 0;
        for (const auto& line : fw.progress.lines) windows += line.rfind("\nOptimizing", 0) == 0;
        return 1000 * windows;
    };
    request.seconds = 1.5;
    BoardArray timedOut;
    OptimizeAnswer(request, answer, timedOut);
    EXPECT_EQ(CheckedResult(start, timedOut).pushes, 6);
    EXPECT_EQ(passLines(fw.closedRuns.back()), 1);
    EXPECT_EQ(CurrentProgress(), nullptr);
}

}  // namespace
}  // namespace hm
