#include <gtest/gtest.h>

#include <algorithm>
#include <system_error>
#include <thread>

#include "TestLevels.h"
#include "document/Lurd.h"
#include "document/ResultMessages.h"
#include "optimizer/Optimizer.h"
#include "solver4/ResultCodes.h"
#include "solver4/SearchCore.h"

namespace hm {
namespace {

class SolveCommandTest : public test::DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        ResetProgressBuckets();
    }
    void TearDown() override {
        MemoryBudget::Instance().SetLimit(0);
        DocumentFixture::TearDown();
    }

    // The clipboard text replayed from the edited level: it must end solved.
    ReplayResult ReplayClipboard() {
        BoardArray replay;
        return ReplayLurd(replay, doc->board, fw.clipboard);
    }
};

using test::TWO_BOXES;

TEST_F(SolveCommandTest, EachMethodInstallsAReplayableAnswerAndReportsItsCounts) {
    struct Case {
        int id;
        bool counted;
    } cases[] = {{ID_METHOD4, false},
                 {ID_METHOD4_BEST_PUSH, true},
                 {ID_METHOD4_BEST_PUSH_MOVE, true},
                 {ID_METHOD4_BEST_MOVE_PUSH, true}};
    for (const auto& c : cases) {
        OpenXsb(TWO_BOXES);
        fw.messages.clear();
        GBoard before;
        before.CopyFrom(doc->board);
        ASSERT_TRUE(doc->Execute(c.id)) << c.id;
        ASSERT_EQ(fw.messages.size(), 1u) << c.id;
        EXPECT_FALSE(doc->editMode) << c.id;
        EXPECT_EQ(doc->step, 0);
        EXPECT_TRUE(doc->board.Equals(before)) << "the level itself never changes";
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(CurrentProgress(), nullptr) << "the progress window is closed";

        ReplayResult replay = ReplayClipboard();
        EXPECT_EQ(replay.code, LURD_OK) << c.id << " " << fw.clipboard;
        LurdText built = BuildLurd(doc->answer, doc->board.manX, doc->board.manY);
        EXPECT_EQ(built.text, fw.clipboard);
        if (c.counted)
            EXPECT_EQ(fw.messages[0], Format("Solved!\nPush=%d,Move=%d\nAnswer in text "
                                             "format(LRud) has been put to clipboard.",
                                             replay.pushes, replay.moves));
        else
            EXPECT_EQ(fw.messages[0],
                      "Solved!\nAnswer in text format(LRud) has been put to clipboard.");
        doc->Execute(ID_EDIT_MODE);
    }
    // Three pushes for the first box, two for the second.
    OpenXsb(TWO_BOXES);
    doc->Execute(ID_METHOD4_BEST_PUSH);
    EXPECT_EQ(ReplayClipboard().pushes, 5);
}

TEST_F(SolveCommandTest, StrongSolveInstallsAReplayableAnswerAndHonoursCancel) {
    OpenXsb(TWO_BOXES);
    GBoard before;
    before.CopyFrom(doc->board);
    ASSERT_TRUE(doc->Execute(ID_STRONG_SOLVE));
    ASSERT_EQ(fw.messages.size(), 1u);
    EXPECT_EQ(fw.messages[0], "Solved!\nAnswer in text format(LRud) has been put to clipboard.");
    EXPECT_FALSE(doc->editMode);
    EXPECT_TRUE(doc->board.Equals(before));
    EXPECT_EQ(CurrentProgress(), nullptr);
    EXPECT_EQ(ReplayClipboard().code, LURD_OK) << fw.clipboard;
    EXPECT_EQ(BuildLurd(doc->answer, doc->board.manX, doc->board.manY).text, fw.clipboard);

    // No thread can be started (a process limit): the solve runs on the window's own
    // thread, says so, and still installs a checked answer.
    OpenXsb(TWO_BOXES);
    fw.messages.clear();
    fw.clipboard.clear();
    fw.closedRuns.clear();
    doc->SetThreadStarterForTest([](std::function<void()>) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    ASSERT_TRUE(doc->Execute(ID_STRONG_SOLVE));
    doc->SetThreadStarterForTest(nullptr);
    ASSERT_EQ(fw.messages.size(), 1u);
    EXPECT_EQ(fw.messages[0], "Solved!\nAnswer in text format(LRud) has been put to clipboard.");
    EXPECT_EQ(ReplayClipboard().code, LURD_OK) << fw.clipboard;
    ASSERT_EQ(fw.closedRuns.size(), 1u);
    const auto& run = fw.closedRuns[0];
    EXPECT_NE(std::find(run.begin(), run.end(),
                        "The solver's thread could not start: solving without it."),
              run.end());

    // A Cancel pressed at the first pump of the run stops it (Microban 153 takes the
    // search over a second): the interrupted message, and the level stays in edit mode.
    OpenXsb(test::ReadBytes(std::string(HM_TEST_DATA) + "/microban1-153.xsb"));
    fw.messages.clear();
    fw.clipboard.clear();
    fw.progress.cancelOnPump = [](int) { return true; };
    ASSERT_TRUE(doc->Execute(ID_STRONG_SOLVE));
    fw.progress.cancelOnPump = nullptr;
    ASSERT_EQ(fw.messages.size(), 1u);
    EXPECT_EQ(fw.messages[0], ResultMessage(RESULT_INTERRUPTED));
    EXPECT_TRUE(doc->editMode);
    EXPECT_TRUE(fw.clipboard.empty());
    EXPECT_FALSE(doc->SolveRunning());

    // The same Cancel stops a run left on the window's thread.
    fw.messages.clear();
    fw.progress.cancelOnPump = [](int) { return true; };
    doc->SetThreadStarterForTest([](std::function<void()>) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    ASSERT_TRUE(doc->Execute(ID_STRONG_SOLVE));
    doc->SetThreadStarterForTest(nullptr);
    fw.progress.cancelOnPump = nullptr;
    ASSERT_EQ(fw.messages.size(), 1u);
    EXPECT_EQ(fw.messages[0], ResultMessage(RESULT_INTERRUPTED));
    EXPECT_TRUE(doc->editMode);
}

TEST_F(SolveCommandTest, FailuresReportTheirMessageAndStayInEditMode) {
    struct Case {
        const char* level;
        const char* message;
    } cases[] = {
        {"#####\n#@$ #\n#####", "Destination hasn't been set."},
        {"#####\n#$. #\n#####", "No people or more than one peolple."},
        {"######\n#@$$.#\n######", "The number of boxes and destination is not equal."},
        {"######\n#@.$ #\n######", "Proved no solution."},
    };
    for (const auto& c : cases) {
        OpenXsb(c.level);
        fw.messages.clear();
        doc->Execute(ID_METHOD4);
        ASSERT_EQ(fw.messages.size(), 1u) << c.level;
        EXPECT_EQ(fw.messages[0], c.message);
        EXPECT_TRUE(doc->editMode);
        EXPECT_EQ(fw.clipboard, "");
    }
}

TEST_F(SolveCommandTest, InterruptedAndOutOfMemorySolvesLeaveTheDocumentAndTheNextSolveWorks) {
    OpenXsb(TWO_BOXES);
    fw.messages.clear();
    fw.progress.cancelOnPump = [](int) { return true; };
    doc->Execute(ID_METHOD4_BEST_MOVE_PUSH);
    ASSERT_EQ(fw.messages.size(), 1u);
    EXPECT_EQ(fw.messages[0], "Solving interrupted.");
    EXPECT_TRUE(doc->editMode);
    fw.progress.cancelOnPump = nullptr;

    MemoryBudget::Instance().SetLimit(MemoryBudget::Instance().Used() + 4096);
    doc->Execute(ID_METHOD4);
    EXPECT_EQ(fw.messages.back(), "Out of memory. Please save and then restart the program.");
    EXPECT_TRUE(doc->editMode);

    MemoryBudget::Instance().SetLimit(0);
    doc->Execute(ID_METHOD4);
    EXPECT_FALSE(doc->editMode);
    EXPECT_EQ(ReplayClipboard().code, LURD_OK);
}

TEST_F(SolveCommandTest, TheTimeLimitStopsAHardSolveWithItsOwnMessage) {
    // Microban 153 takes the fewest-pushes search many minutes. The clock is the test's:
    // it moves on a minute whenever the solve lets the window breathe.
    OpenXsb(test::ReadBytes(std::string(HM_TEST_DATA) + "/microban1-153.xsb"));
    uint32_t now = 0;
    fw.tickSource = [&now] { return now; };
    fw.progress.cancelOnPump = [&now](int) {
        now += 60000;
        return false;
    };
    Settings().maxSolveTime = 90;
    const int64_t budget = MemoryBudget::Instance().ChosenLimit();
    fw.messages.clear();
    doc->Execute(ID_METHOD4_BEST_PUSH);
    EXPECT_EQ(fw.messages, std::vector<std::string>{
                               "Solving stopped: the time limit of 90 seconds was reached."});
    EXPECT_TRUE(doc->editMode);
    EXPECT_EQ(fw.clipboard, "");
    EXPECT_EQ(CurrentProgress(), nullptr);
    EXPECT_EQ(MemoryBudget::Instance().ChosenLimit(), budget);

    // Cancelled by the user before the limit: the usual message.
    Settings().maxSolveTime = 3600;
    fw.progress.cancelOnPump = [](int) { return true; };
    doc->Execute(ID_METHOD4_BEST_PUSH);
    EXPECT_EQ(fw.messages.back(), "Solving interrupted.");
}

TEST_F(SolveCommandTest, TheStrongSolveHonoursTheMethod4LimitsAndReportsItsWork) {
    // The same hard level; the clock moves on a minute at each pump once the search has
    // reported memory in use (however slowly it starts, under a sanitizer too).
    OpenXsb(test::ReadBytes(std::string(HM_TEST_DATA) + "/microban1-153.xsb"));
    uint32_t now = 0;
    fw.tickSource = [&now] { return now; };
    fw.progress.cancelOnPump = [&](int) {
        if (fw.progress.work.bytesInUse > 0) now += 60000;
        return false;
    };
    Settings().maxSolveTime = 90;
    Settings().maxSolveMemoryMb = 512;
    fw.messages.clear();
    ASSERT_TRUE(doc->Execute(ID_STRONG_SOLVE));
    EXPECT_EQ(fw.messages, std::vector<std::string>{
                               "Solving stopped: the time limit of 90 seconds was reached."});
    EXPECT_TRUE(doc->editMode);
    EXPECT_EQ(fw.progress.work.bytesAllowed, int64_t{512} << 20);
    EXPECT_GT(fw.progress.work.bytesInUse, 0);
    EXPECT_LE(fw.progress.work.bytesInUse, fw.progress.work.bytesAllowed);
    EXPECT_GE(fw.progress.work.states, 0);
    EXPECT_EQ(CurrentProgress(), nullptr);

    // A budget too small for the search's first tables ends it as out of memory.
    fw.tickSource = nullptr;
    fw.progress.cancelOnPump = nullptr;
    Settings().maxSolveTime = 0;
    Settings().maxSolveMemoryMb = 1;
    fw.messages.clear();
    doc->Execute(ID_STRONG_SOLVE);
    EXPECT_EQ(fw.messages, std::vector<std::string>{ResultMessage(RESULT_OUT_OF_MEMORY)});
    EXPECT_TRUE(doc->editMode);
}

TEST_F(SolveCommandTest, PeopleDestinationIsHonouredOnlyWhereTheSolverCanUseIt) {
    // The box goes left onto the goal; the man must stand on (3, 1) after the last push.
    OpenXsb("#######\n# .$ @#\n#     #\n#######");
    // The required final man square the search was given, read while it runs (each
    // search pumps at its first state).
    int seenCol = -2;
    fw.progress.cancelOnPump = [&seenCol](int) {
        seenCol = Settings().endManCol;
        return false;
    };
    doc->peopleDestX = 3;
    doc->peopleDestY = 1;
    ResetProgressBuckets();
    doc->Execute(ID_METHOD4_BEST_PUSH_MOVE);
    ASSERT_FALSE(doc->editMode);
    EXPECT_EQ(doc->answer.Last().manX, 3);
    EXPECT_EQ(seenCol, 3);
    // The square was for that run only: the settings are as before it.
    EXPECT_TRUE(Settings() == SolverSettings{});

    // A destination on a goal is not passed on.
    doc->Execute(ID_EDIT_MODE);
    doc->peopleDestX = 2;
    EXPECT_FALSE(doc->PeopleDestinationUsable());
    ResetProgressBuckets();
    doc->Execute(ID_METHOD4);
    EXPECT_EQ(seenCol, -1);
}

TEST_F(SolveCommandTest, OptimizeShortensAWastefulAnswerAndKeepsItOnlyOnYes) {
    OpenXsb("########\n#@ $  .#\n#      #\n########");
    // The box goes right, back left, then right home: 5 pushes, 14 moves.
    LoadLurd("rRdrruLdlluRRR");
    ASSERT_FALSE(doc->editMode);
    BoardArray original;
    original.Copy(doc->answer);
    int dialogs = 0;
    fw.optimizeDialog = [&dialogs](OptimizeDialogData& data) {
        ++dialogs;
        EXPECT_EQ(data.beginStep, 0);
        data.mode = OPTIMIZE_MOVE_PUSH;
        return true;
    };
    const std::string question =
        "Before optimization: 5push, 14move.\nAfter optimization: 3push, 4move.\n"
        "Do you want to replace previous answer?";

    fw.yesNoAnswers = {false};
    doc->Execute(ID_OPTIMIZE);
    EXPECT_EQ(fw.messages.back(), question);
    EXPECT_EQ(CurrentProgress(), nullptr);
    ASSERT_EQ(doc->answer.GetSize(), original.GetSize());
    for (int i = 0; i < original.GetSize(); ++i)
        EXPECT_TRUE(doc->answer.GetAt(i).Equals(original.GetAt(i)));
    EXPECT_EQ(PersistedOptions().optimizerMode, OPTIMIZE_MOVE_PUSH);

    fw.yesNoAnswers = {true};
    doc->step = 2;
    doc->Execute(ID_OPTIMIZE);
    EXPECT_EQ(fw.messages.back(), question);
    EXPECT_EQ(doc->step, 0);
    EXPECT_FALSE(doc->editMode);
    LurdText after = BuildLurd(doc->answer, doc->board.manX, doc->board.manY);
    EXPECT_EQ(after.text, "rRRR");
    EXPECT_EQ(dialogs, 2);

    // The thorough mode is kept with the options and runs the vicinity search, then the
    // window passes.
    LoadLurd("rRdrruLdlluRRR");
    fw.optimizeDialog = [](OptimizeDialogData& data) {
        data.thorough = true;
        return true;
    };
    fw.yesNoAnswers = {true};
    doc->Execute(ID_OPTIMIZE);
    EXPECT_EQ(fw.messages.back(), question);
    EXPECT_TRUE(PersistedOptions().optimizerThorough);
    ASSERT_FALSE(fw.closedRuns.empty());
    const std::vector<std::string>& lines = fw.closedRuns.back();
    EXPECT_EQ(lines.front().rfind("\nVicinity search 12: ", 0), 0u);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "\nThorough optimization, pass 1: 4 boxes, "
                        "Quicker, 200000 states."),
              lines.end());
    fw.optimizeDialog = [](OptimizeDialogData& data) {
        EXPECT_TRUE(data.thorough);
        data.thorough = false;
        return true;
    };
    fw.yesNoAnswers = {false};
    doc->Execute(ID_OPTIMIZE);
    EXPECT_FALSE(PersistedOptions().optimizerThorough);

    // A begin step past the last state changes nothing, and the counts still show.
    fw.optimizeDialog = [](OptimizeDialogData& data) {
        data.beginStep = 99;
        return true;
    };
    fw.yesNoAnswers = {true};
    doc->Execute(ID_OPTIMIZE);
    EXPECT_EQ(fw.messages.back(),
              "Before optimization: 3push, 4move.\nAfter optimization: 3push, 4move.\n"
              "Do you want to replace previous answer?");
}

TEST_F(SolveCommandTest, OptimizeRefusesAnAnswerWhoseStepIsNotOnePush) {
    OpenXsb("#######\n#@$ . #\n# $ . #\n#######");
    BoardArray answer;
    GBoard start;
    start.CopyFrom(doc->board);
    start.Normalize();
    answer.Add(start);
    GBoard both = start;
    both.At(2, 1) = both.At(2, 2) = CELL_FLOOR;
    both.At(3, 1) = both.At(3, 2) = CELL_BOX;
    answer.Add(both);
    doc->InstallAnswer(std::move(answer));
    bool asked = false;
    fw.optimizeDialog = [&asked](OptimizeDialogData&) { return asked = true; };
    doc->Execute(ID_OPTIMIZE);
    EXPECT_FALSE(asked);
    EXPECT_EQ(fw.messages.back(),
              "This answer cannot be optimized: step 1 is not a push of one box.");
}

}  // namespace
}  // namespace hm
