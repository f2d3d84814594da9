#include <gtest/gtest.h>

#include "TestLevels.h"
#include "document/Lurd.h"
#include "document/ResultMessages.h"

namespace hm {
namespace {

class Method1CommandTest : public test::DocumentFixture {};

using test::TWO_BOXES;

TEST_F(Method1CommandTest, DisabledWhileTheFeatureFlagIsOff) {
    OpenXsb(TWO_BOXES);
    fw.messages.clear();
    EXPECT_FALSE(doc->Execute(ID_METHOD1));
    EXPECT_TRUE(fw.messages.empty());
    EXPECT_TRUE(doc->editMode);
}

TEST_F(Method1CommandTest, SolvesInstallsTheAnswerAndLeavesTheClipboard) {
    g_bMethod1Enabled = true;
    OpenXsb(TWO_BOXES);
    fw.messages.clear();
    fw.clipboard = "earlier text";
    GBoard before;
    before.CopyFrom(doc->board);
    ASSERT_TRUE(doc->Execute(ID_METHOD1));
    ASSERT_EQ(fw.messages.size(), 1u);
    EXPECT_EQ(fw.messages[0], "Solved!");
    EXPECT_FALSE(doc->editMode);
    EXPECT_EQ(doc->step, 0);
    EXPECT_EQ(fw.clipboard, "earlier text");
    EXPECT_TRUE(doc->board.Equals(before));
    EXPECT_FALSE(doc->IsModified());

    LurdText text = BuildLurd(doc->answer, doc->board.manX, doc->board.manY);
    BoardArray replayed;
    ReplayResult replay = ReplayLurd(replayed, doc->board, text.text);
    EXPECT_EQ(replay.code, LURD_OK) << text.text;
    EXPECT_EQ(replay.pushes, doc->answer.GetSize() - 1);

    doc->Execute(ID_EDIT_MODE);
    AppLanguage().m_bChinese = true;
    doc->Execute(ID_METHOD1);
    EXPECT_EQ(fw.messages.back(), "求解成功!");
}

TEST_F(Method1CommandTest, FailuresShowTheirMessageInBothLanguagesAndStayInEditMode) {
    g_bMethod1Enabled = true;
    struct Case {
        const char* level;
        const char* english;
        const char* chinese;
    } cases[] = {
        {"#############\n#@$.        #\n#############", "The width is too large.",
         "宽度超过程序允许值。"},
        {"#####\n#@$.#\n#   #\n#   #\n#   #\n#   #\n#   #\n#   #\n#   #\n#   #\n#####",
         "The height is too large.", "高度超过程序允许值。"},
        {"############\n#**********#\n#**********#\n#@         #\n############", "Too many boxes.",
         "箱子个数太多。"},
        {"######\n#@.$ #\n######", "Proved no solution.", "证明无解。"},
        {"#####\n#@$ #\n#####", "Destination hasn't been set.", "没有设定目标点。"},
        {"####\n#@$.\n####", "The game field is not enclosed by wall.",
         "仓库场地没有被封闭的墙所包围。"},
    };
    for (const auto& c : cases) {
        for (bool chinese : {false, true}) {
            AppLanguage().m_bChinese = chinese;
            OpenXsb(c.level);
            fw.messages.clear();
            doc->Execute(ID_METHOD1);
            ASSERT_EQ(fw.messages.size(), 1u) << c.level;
            EXPECT_EQ(fw.messages[0], chinese ? c.chinese : c.english);
            EXPECT_TRUE(doc->editMode);
        }
    }
    // The codes no small level reaches.
    AppLanguage().m_bChinese = true;
    EXPECT_EQ(Method1ResultMessage(4), "Out of Queue space.");
    EXPECT_EQ(Method1ResultMessage(5), "未知的返回码: 5, 请向作者报告错误。");
    AppLanguage().m_bChinese = false;
    EXPECT_EQ(Method1ResultMessage(10), "Unknown return value: 10, please report to author.");
}

}  // namespace
}  // namespace hm
