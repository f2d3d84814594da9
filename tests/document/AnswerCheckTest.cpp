#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestLevels.h"
#include "document/AnswerCheck.h"
#include "document/Lurd.h"

namespace hm {
namespace {

class AnswerCheckTest : public test::DocumentFixture {};

// Box 1 on (2,1) goes three right; box 2 on (3,2) one right and one down.
using test::TWO_BOXES;
constexpr const char* SOLUTION = "RRRlldRurD";  // states 0 to 5

// A state with one box taken from (fx, fy) and put on (tx, ty).
GBoard Moved(GBoard state, int fx, int fy, int tx, int ty) {
    state.At(fx, fy) &= static_cast<uint8_t>(~CELL_BOX);
    state.At(tx, ty) |= CELL_BOX;
    return state;
}

TEST_F(AnswerCheckTest, ReplaysEveryPushAndFindsEachKindOfFault) {
    OpenXsb(TWO_BOXES);
    const GBoard& level = doc->board;
    BoardArray full;
    ASSERT_EQ(ReplayLurd(full, level, SOLUTION).code, LURD_OK);
    ASSERT_EQ(full.GetSize(), 6);
    auto pick = [&](std::vector<int> indices) {
        BoardArray a;
        for (int i : indices) a.Add(full.GetAt(i));
        return a;
    };
    auto with = [](BoardArray a, const GBoard& extra) {
        a.Add(extra);
        return a;
    };
    AnswerGoal inWall;
    inWall.endManX = 0, inWall.endManY = 0;
    AnswerGoal leftCorner;
    leftCorner.endManX = 1, leftCorner.endManY = 3;
    AnswerGoal anyEnd;
    anyEnd.solved = false;

    struct Case {
        const char* name;
        BoardArray answer;
        AnswerGoal goal;
        AnswerFault fault;
        int step;
    } cases[] = {
        {"the solution", full, {}, AnswerFault::NONE, 0},
        {"a run of three pushes in one state", pick({0, 3, 4, 5}), {}, AnswerFault::NONE, 0},
        {"a reachable destination", full, leftCorner, AnswerFault::NONE, 0},
        {"unsolved, when that is allowed", pick({0, 1}), anyEnd, AnswerFault::NONE, 0},
        {"empty", BoardArray{}, {}, AnswerFault::EMPTY, 0},
        {"another first position", pick({1, 2, 3, 4, 5}), {}, AnswerFault::START_DIFFERS, 0},
        {"a state repeated", pick({0, 1, 1, 2, 3, 4, 5}), {}, AnswerFault::NOT_A_PUSH, 2},
        {"a diagonal move", pick({0, 1, 2, 3, 5}), {}, AnswerFault::NOT_A_PUSH, 4},
        {"two boxes at once",
         with(pick({0}), Moved(full.GetAt(1), 3, 2, 4, 2)),
         {},
         AnswerFault::NOT_A_PUSH,
         1},
        {"into a wall",
         with(pick({0}), Moved(full.GetAt(0), 3, 2, 3, 0)),
         {},
         AnswerFault::PUSH_BLOCKED,
         1},
        {"through a box",
         with(pick({0, 1}), Moved(full.GetAt(1), 3, 1, 3, 3)),
         {},
         AnswerFault::PUSH_BLOCKED,
         2},
        {"pushed from a wall", with(pick({0}), Moved(full.GetAt(0), 2, 1, 2, 3)), anyEnd,
         AnswerFault::MAN_CANNOT_GET, 1},
        {"stops short", pick({0, 1, 2, 3, 4}), {}, AnswerFault::NOT_SOLVED, 4},
        {"the destination out of reach", full, inWall, AnswerFault::END_MAN_MISSED, 5},
    };
    for (const Case& c : cases) {
        const AnswerCheckResult result = CheckAnswer(level, c.answer, c.goal);
        EXPECT_EQ(result.fault, c.fault) << c.name;
        EXPECT_EQ(result.step, c.step) << c.name;
        EXPECT_EQ(result.Ok(), AnswerCheckMessage(result).empty()) << c.name;
    }
}

// A solver whose answer builder goes wrong: its answer is refused with the internal-error
// message, in either language, and the document stays as it was.
TEST_F(AnswerCheckTest, EverySolveCommandRefusesAnAnswerThatFailsItsReplay) {
    g_bMethod1Enabled = true;
    const int commands[] = {ID_METHOD4,
                            ID_METHOD4_BEST_PUSH,
                            ID_METHOD4_BEST_PUSH_MOVE,
                            ID_METHOD4_BEST_MOVE_PUSH,
                            ID_STRONG_SOLVE,
                            ID_METHOD1};
    for (bool chinese : {false, true})
        for (int id : commands) {
            AppLanguage().m_bChinese = chinese;
            OpenXsb(TWO_BOXES);
            fw.messages.clear();
            fw.clipboard = "earlier text";
            doc->SetAnswerTamperForTest(
                [](BoardArray& answer) { answer.SetSize(answer.GetSize() - 1); });
            ASSERT_TRUE(doc->Execute(id)) << id;
            ASSERT_EQ(fw.messages.size(), 1u) << id;
            const std::string expected = chinese ? "内部错误" : "Internal error";
            EXPECT_EQ(fw.messages[0].rfind(expected, 0), 0u) << id << ": " << fw.messages[0];
            EXPECT_TRUE(doc->editMode) << id;
            EXPECT_EQ(fw.clipboard, "earlier text") << id;
            // Without the fault the same command installs its answer.
            doc->SetAnswerTamperForTest(nullptr);
            fw.messages.clear();
            ASSERT_TRUE(doc->Execute(id)) << id;
            EXPECT_FALSE(doc->editMode) << id << ": " << fw.messages.back();
        }
}

// With a goal-room phase switched off, F8 shows what that phase alone made: no game to
// replay (boxes leave through the gate, or the room starts empty), so it is not refused.
TEST_F(AnswerCheckTest, APhaseAloneIsShownUnreplayed) {
    for (int skip : {1, 2}) {
        OpenXsb(
            "##############\n"
            "#     ##     #\n"
            "# $ $  #  .  #\n"
            "#  @ $    .  #\n"
            "#      #  .  #\n"
            "#      ##    #\n"
            "##############\n");
        fw.messages.clear();
        fw.method4OptionsDialog = [skip](Method4OptionsDialogData& data) {
            data.skipPhase1 = skip == 1;
            data.skipPhase2 = skip == 2;
            return true;
        };
        doc->Execute(ID_METHOD4_OPTIONS);
        ASSERT_TRUE(doc->Execute(ID_METHOD4));
        ASSERT_EQ(fw.messages.size(), 1u);
        EXPECT_EQ(fw.messages[0], "Solved!") << skip;
        EXPECT_FALSE(doc->editMode) << skip;
    }
}

}  // namespace
}  // namespace hm
