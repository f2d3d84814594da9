#include <gtest/gtest.h>

#include "TestLevels.h"
#include "document/Lurd.h"
#include "document/LurdCommands.h"
#include "document/ResultMessages.h"
#include "solver4/ResultCodes.h"
#include "solver4/SearchCore.h"
#include "tests/RunLengthCases.h"

namespace hm {
namespace {

using test::Level;

class LurdTest : public ::testing::Test {
protected:
    void SetUp() override { ResetBoardSize(); }
    void TearDown() override {
        ResetBoardSize();
        AppLanguage().m_bChinese = false;
    }
};

std::string ReadFile(const std::string& name) {
    return test::ReadBytes(std::string(HM_TEST_DATA) + "/" + name);
}

TEST_F(LurdTest, BuildLurdWalksThenPushesAndCounts) {
    GBoard start = Level(
        "#######\n"
        "#  @  #\n"
        "# $   #\n"
        "#    .#\n"
        "#######");
    BoardArray answer;
    ReplayResult replay = ReplayLurd(answer, start, "");
    ASSERT_EQ(replay.code, LURD_UNSOLVED);
    // One state: empty text.
    LurdText none = BuildLurd(answer, start.manX, start.manY);
    EXPECT_EQ(none.text, "");
    EXPECT_EQ(none.moves, 0);
    EXPECT_EQ(none.pushes, 0);

    // A box pushed three squares right in one run, then one down: walk to the square
    // left of the box, RRR, walk round to above it, D.
    GBoard later = start;
    later.At(2, 2) = 0x00;
    later.At(5, 2) = 0x20;
    GBoard last = later;
    last.At(5, 2) = 0x00;
    last.At(5, 3) = 0x60;
    answer.Add(later);
    answer.Add(last);
    LurdText text = BuildLurd(answer, start.manX, start.manY);
    EXPECT_EQ(text.text, "lldRRRurD");
    EXPECT_EQ(text.pushes, 4);
    EXPECT_EQ(text.moves, 9);
    EXPECT_TRUE(text.AllStraightPushes());

    // Replaying the built text gives the same states, solved.
    BoardArray replayed;
    ReplayResult again = ReplayLurd(replayed, start, text.text);
    EXPECT_EQ(again.code, LURD_OK);
    ASSERT_EQ(replayed.GetSize(), 5);  // start and one state per single push
    GBoard expectedLast = last;
    expectedLast.manX = 5, expectedLast.manY = 2;
    expectedLast.At(3, 1) &= static_cast<uint8_t>(~CELL_MAN);
    expectedLast.At(5, 2) = CELL_MAN;
    expectedLast.Normalize();
    EXPECT_TRUE(replayed.Last().Equals(expectedLast));
}

TEST_F(LurdTest, BuildLurdReportsStepsThatAreNotOneStraightPush) {
    GBoard start = Level(
        "######\n"
        "#@$ .#\n"
        "# $ .#\n"
        "######");
    BoardArray answer;
    answer.Add(start);
    GBoard straight = start;  // box (2,1) to (3,1)
    straight.At(2, 1) = 0x00;
    straight.At(3, 1) = 0x20;
    answer.Add(straight);
    GBoard twoBoxes = straight;  // both boxes move at once
    twoBoxes.At(3, 1) = 0x00;
    twoBoxes.At(4, 1) = 0x60;
    twoBoxes.At(2, 2) = 0x00;
    twoBoxes.At(3, 2) = 0x20;
    answer.Add(twoBoxes);
    GBoard same = twoBoxes;  // nothing moved
    answer.Add(same);
    EXPECT_EQ(BuildLurd(answer, start.manX, start.manY).badStep, 2);

    BoardArray diagonal;
    diagonal.Add(start);
    GBoard moved = start;
    moved.At(2, 1) = 0x00;
    moved.At(3, 2) = 0x20;
    moved.At(2, 2) = 0x20;
    diagonal.Add(moved);
    EXPECT_EQ(BuildLurd(diagonal, start.manX, start.manY).badStep, 1);
}

TEST_F(LurdTest, ReplayCodesPositionsAndCase) {
    const std::string room = test::ROOM;
    struct Case {
        const char* what;
        std::string level;
        std::string text;
        int code;
        int position;
    } cases[] = {
        {"solved", room, "RR", LURD_OK, 0},
        {"case is ignored", room, "rr", LURD_OK, 0},
        {"blanks skipped", room, " r\r\n\tr", LURD_OK, 0},
        {"unsolved", room, "R", LURD_UNSOLVED, 0},
        {"fifth character x", room, "drrux", LURD_BAD_CHAR, 4},
        {"blanks count in the position", room, "R\n\nx", LURD_BAD_CHAR, 3},
        {"walk into a wall", room, "u", LURD_BAD_CHAR, 0},
        {"box into a wall", room, "RRRR", LURD_BAD_CHAR, 3},
        {"no goal", "#####\n#@$ #\n#####", "R", RESULT_NO_GOAL, 0},
        {"boxes and goals differ", "#####\n#@$.#\n#  .#\n#####", "R", RESULT_BOX_GOAL_MISMATCH, 0},
        {"no man", "#####\n# $.#\n#####", "R", RESULT_BAD_PEOPLE_COUNT, 0},
        {"not enclosed", "#####\n#@$. \n#####", "R", RESULT_NOT_ENCLOSED, 0},
    };
    for (const auto& c : cases) {
        GBoard start = Level(c.level);
        BoardArray answer;
        ReplayResult result = ReplayLurd(answer, start, c.text);
        EXPECT_EQ(result.code, c.code) << c.what;
        if (c.code == LURD_BAD_CHAR) {
            EXPECT_EQ(result.position, c.position) << c.what;
        }
    }

    // A walk letter that meets a box pushes it, and a push letter on free ground walks.
    GBoard start = Level(test::ROOM);
    BoardArray lower, upper;
    ReplayLurd(lower, start, "rdr");
    ReplayLurd(upper, start, "RDR");
    ASSERT_EQ(lower.GetSize(), upper.GetSize());
    for (int i = 0; i < lower.GetSize(); ++i) EXPECT_TRUE(lower.GetAt(i).Equals(upper.GetAt(i)));
}

TEST_F(LurdTest, MicrobanAnswersReplaySolvedAndRebuildToTheSameStates) {
    for (const char* level : {"microban1-001", "microban1-002", "microban1-003"}) {
        GBoard start = Level(ReadFile(std::string(level) + ".xsb"));
        std::string text = ReadFile(std::string(level) + ".sol");
        if (IsRunLength(text)) {
            std::string error;
            ASSERT_TRUE(ExpandRunLength(std::string(text), text, error)) << error;
        }
        BoardArray answer;
        ASSERT_EQ(ReplayLurd(answer, start, text).code, LURD_OK) << level;

        LurdText built = BuildLurd(answer, start.manX, start.manY);
        ASSERT_TRUE(built.AllStraightPushes());
        BoardArray again;
        ReplayResult replay = ReplayLurd(again, start, built.text);
        ASSERT_EQ(replay.code, LURD_OK) << level;
        EXPECT_EQ(replay.pushes, built.pushes);
        ASSERT_EQ(again.GetSize(), answer.GetSize()) << level;
        for (int i = 0; i < answer.GetSize(); ++i)
            EXPECT_TRUE(again.GetAt(i).Equals(answer.GetAt(i))) << level << " state " << i;
    }
}

TEST(RunLength, ExpandsAndRefusesMalformedText) {
    struct Case {
        const char* text;
        bool ok;
        const char* expanded;
    } cases[] = {
        {"3r", true, "rrr"},
        {"dlu3rdl", true, "dlurrrdl"},
        {"2(dul)", true, "duldul"},
        {"2(l2(Ru))d", true, "lRuRulRuRud"},
        {"1r 2r\n(u)", true, "rrru"},
        {"(", false, ""},
        {"2(ul", false, ""},
        {"ul)", false, ""},
        {"3", false, ""},
        {"3 r", false, ""},
        {"0r", false, ""},
        {"99999999999r", false, ""},
        {"9999999(9999999(r))", false, ""},
        {"2x", false, ""},
    };
    for (const auto& c : cases) {
        std::string out, error;
        bool ok = ExpandRunLength(c.text, out, error);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (ok)
            EXPECT_EQ(out, c.expanded) << c.text;
        else
            EXPECT_FALSE(error.empty()) << c.text;
    }
    // Empty groups add nothing, however often repeated: a short text of many of them at
    // the largest count expands at once instead of repeating nothing for minutes.
    std::string many;
    for (int i = 0; i < 300; ++i) many += "16777216()";
    std::string out, error;
    ASSERT_TRUE(ExpandRunLength(many + "2(16777216())r", out, error)) << error;
    EXPECT_EQ(out, "r");
}

class LurdLoadTest : public test::DocumentFixture {};

TEST_F(LurdLoadTest, PlainAndRunLengthTextLoadAsTheCommandLineReadsThem) {
    OpenXsb(ReadFile("microban1-001.xsb"));
    for (const test::RunLengthCase& c : test::RUN_LENGTH_CASES) {
        doc->Execute(ID_EDIT_MODE);
        // The replay that keeps only the current position says what the full one says.
        BoardArray states;
        const ReplayResult full = ReplayLurdInput(states, doc->board, c.text);
        const ReplayResult counted = CountLurdInput(doc->board, c.text);
        EXPECT_EQ(counted.code, full.code) << c.text;
        EXPECT_EQ(counted.position, full.position) << c.text;
        EXPECT_EQ(counted.moves, full.moves) << c.text;
        EXPECT_EQ(counted.pushes, full.pushes) << c.text;
        fw.messages.clear();
        LoadLurd(c.text);
        const std::string text = c.text;
        if (c.malformed || c.code == LURD_BAD_CHAR) {
            const char shown = text[static_cast<size_t>(c.position - 1)];
            EXPECT_EQ(fw.messages, std::vector<std::string>{Format(
                                       "Error happened at No.%dth char: %c", c.position, shown)})
                << text;
            EXPECT_TRUE(doc->editMode) << text;
            continue;
        }
        EXPECT_EQ(fw.messages.size(), c.code == LURD_UNSOLVED ? 1u : 0u) << text;
        ASSERT_FALSE(doc->editMode) << text;
        EXPECT_EQ(doc->Moves().Moves(), c.moves) << text;
        EXPECT_EQ(doc->Moves().Pushes(), c.pushes) << text;
    }

    // A LURD text file loads through "Load answer" the same way.
    test::WriteBytes(dir / "answer.txt", "dlu3rdlullddruluruuldrddrruldluu");
    fw.openChoices.push_back(FileChoice{Path("answer.txt"), "answer"});
    doc->Execute(ID_EDIT_MODE);
    fw.messages.clear();
    ASSERT_TRUE(doc->Execute(ID_LOAD_ANSWER));
    EXPECT_TRUE(fw.messages.empty());
    EXPECT_FALSE(doc->editMode);
    EXPECT_EQ(doc->Moves().Text(), "dlUrrrdLullddrUluRuulDrddrruLdlUU");
}

// Answer mode holds a board per push: 23 bytes of run-length text would claim gigabytes.
// Such an answer is refused by its count before any of it is built.
TEST_F(LurdLoadTest, AnAnswerTooLongForTheMemoryBudgetIsRefusedBeforeItIsBuilt) {
    OpenXsb("#######\n#     #\n# @$  #\n#    .#\n#######");
    const char* tooLong = "400000(RurrdLulld)RRurD";  // 800003 pushes
    const ReplayResult counted = CountLurdInput(doc->board, tooLong);
    EXPECT_EQ(counted.code, LURD_OK);
    EXPECT_EQ(counted.pushes, 800003);
    MemoryBudget::Instance().SetLimit(int64_t{256} << 20);
    for (bool chinese : {false, true}) {
        AppLanguage().m_bChinese = chinese;
        fw.messages.clear();
        LoadLurd(tooLong);
        ASSERT_EQ(fw.messages.size(), 1u);
        EXPECT_EQ(fw.messages[0], AnswerTooLongMessage(800003));
        EXPECT_NE(fw.messages[0].find(chinese ? "800004个局面" : "800004 positions"),
                  std::string::npos)
            << fw.messages[0];
        EXPECT_TRUE(doc->editMode);
    }
    AppLanguage().m_bChinese = false;
    // A short answer still loads under the same budget.
    fw.messages.clear();
    LoadLurd("20(RurrdLulld)RRurD");
    EXPECT_TRUE(fw.messages.empty());
    EXPECT_FALSE(doc->editMode);
    EXPECT_EQ(doc->Moves().Pushes(), 43);
    MemoryBudget::Instance().SetLimit(0);
}

TEST(ResultMessages, EveryCodeInBothLanguages) {
    struct Case {
        int code;
        const char* english;
        const char* chinese;
    } cases[] = {
        {-99, "Out of memory. Please save and then restart the program.",
         "内存已经耗尽。请保存游戏并重新启动程序。"},
        {-98, "Internal error: the solver could not build a valid answer. Please report to author.",
         "内部错误：求解器未能生成有效的解答。请向作者报告错误。"},
        {10, "Proved no solution.", "证明无解。"},
        {11, "Solving failed.", "搜索状态数已经超过设定，但仍然未找到解答。"},
        {12, "Solving interrupted.", "求解被中断。"},
        {84, "The game field is not enclosed by wall.", "仓库场地没有被封闭的墙所包围。"},
        {85, "No people or more than one peolple.", "没有人或者多于一个人。"},
        {86, "The number of boxes and destination is not equal.", "箱子个数和目标个数不相等。"},
        {87, "Destination hasn't been set.", "没有设定目标点。"},
        {5, "Unknown return value: 5, please report to author.",
         "未知的返回码: 5, 请向作者报告错误。"},
        {-1, "Unknown return value: -1, please report to author.",
         "未知的返回码: -1, 请向作者报告错误。"},
    };
    HeadlessServices fw;
    SetFramework(&fw);
    for (bool chinese : {false, true}) {
        AppLanguage().m_bChinese = chinese;
        for (const auto& c : cases) {
            fw.messages.clear();
            ShowResultMessage(c.code);
            ASSERT_EQ(fw.messages.size(), 1u);
            EXPECT_EQ(fw.messages[0], chinese ? c.chinese : c.english);
        }
    }
    fw.messages.clear();
    ShowResultMessage(0);
    EXPECT_TRUE(fw.messages.empty());
    AppLanguage().m_bChinese = false;
    SetFramework(nullptr);
}

}  // namespace
}  // namespace hm
