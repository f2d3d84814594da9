#include <gtest/gtest.h>

#include <sstream>

#include "board/Board.h"
#include "board/Xsb.h"
#include "framework/Language.h"

namespace hm {
namespace {

class XsbTest : public ::testing::Test {
protected:
    void SetUp() override { ResetBoardSize(); }
    void TearDown() override {
        ResetBoardSize();
        AppLanguage().m_bChinese = false;
    }
};

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST_F(XsbTest, ReaderCodesAndSizes) {
    const std::string row60 = "#" + std::string(58, ' ') + "#";
    struct Case {
        const char* what;
        std::string text;
        int code;
        int width;
        int height;
    } cases[] = {
        {"three rows, no final line end", "#####\n#@$.#\n#####", XSB_OK, 5, 3},
        {"final line end adds a floor row", "#####\n#@$.#\n#####\n", XSB_OK, 5, 4},
        {"CR LF reads as LF", "#####\r\n#@$.#\r\n#####", XSB_OK, 5, 3},
        {"lone CR ends the reading", "#####\n#@$.#\r#####", XSB_OK, 5, 2},
        {"short rows filled out", "####\n#@$.#\n##", XSB_OK, 5, 3},
        {"trailing spaces widen", "###  \n#@$.#", XSB_OK, 5, 2},
        {"title after the level ignored", "#####\n#@$.#\nTitle: x\n#######", XSB_OK, 5, 3},
        {"60 columns", row60 + "\n" + row60, XSB_OK, 60, 2},
        {"61 columns", row60 + " \n" + row60, XSB_TOO_WIDE, 0, 0},
        {"60 rows", Repeat("#\n", 59) + "#", XSB_OK, 1, 60},
        {"60 rows and a final line end", Repeat("#\n", 60), XSB_TOO_HIGH, 0, 0},
        {"empty", "", XSB_ONE_LINE, 0, 0},
        {"one line without line end", "#####", XSB_ONE_LINE, 0, 0},
        {"only a line feed", "\n", XSB_WIDTH_ZERO, 0, 0},
        {"comment first", "; level 1\n#####", XSB_ONE_LINE, 0, 0},
        {"tab before a line end", "##\t#\n###", XSB_ONE_LINE, 0, 0},
    };
    for (const auto& c : cases) {
        ResetBoardSize();
        GBoard board;
        std::istringstream in(c.text);
        EXPECT_EQ(ReadXsb(in, board), c.code) << c.what;
        if (c.code == XSB_OK) {
            EXPECT_EQ(BoardWidth, c.width) << c.what;
            EXPECT_EQ(BoardHeight, c.height) << c.what;
        } else {
            EXPECT_EQ(BoardWidth, 8) << c.what;
            EXPECT_EQ(BoardHeight, 6) << c.what;
        }
    }
}

TEST_F(XsbTest, CharactersAndTheManTakenFromTheCells) {
    GBoard board;
    std::istringstream in("#%+=*$.@#\n#@ #");
    ASSERT_EQ(ReadXsb(in, board), XSB_OK);
    const uint8_t expected[] = {0x01, 0x50, 0x50, 0x00, 0x60, 0x20, 0x40, 0x10, 0x01};
    for (int x = 0; x < 9; ++x) EXPECT_EQ(board.cells[0][x], expected[x]) << x;
    TakeManFromCells(board);
    EXPECT_EQ(board.manX, 1);  // the last man in row order wins
    EXPECT_EQ(board.manY, 1);
    EXPECT_EQ(board.cells[0][1], CELL_GOAL);
    EXPECT_EQ(board.cells[0][7], CELL_FLOOR);
    EXPECT_EQ(board.cells[1][1], CELL_MAN);

    GBoard noMan;
    std::istringstream none("###\n#.#");
    ASSERT_EQ(ReadXsb(none, noMan), XSB_OK);
    TakeManFromCells(noMan);
    EXPECT_FALSE(noMan.HasMan());
}

TEST_F(XsbTest, WriterUsesCrLfBetweenRowsAndReadsBackByteForByte) {
    const std::string text = "  #####\r\n###   #\r\n#.@$  #\r\n#+*$  #\r\n#######";
    GBoard board;
    std::istringstream in(text);
    ASSERT_EQ(ReadXsb(in, board), XSB_OK);
    std::ostringstream out;
    WriteXsb(out, board);
    EXPECT_EQ(out.str(), text);

    GBoard again;
    std::istringstream back(out.str());
    ASSERT_EQ(ReadXsb(back, again), XSB_OK);
    EXPECT_TRUE(again.Equals(board));
    EXPECT_EQ(BoardWidth, 7);
    EXPECT_EQ(BoardHeight, 5);
}

TEST_F(XsbTest, MessagesInBothLanguages) {
    EXPECT_EQ(XsbMessage(XSB_TOO_WIDE), "The width is too large.");
    AppLanguage().m_bChinese = true;
    EXPECT_EQ(XsbMessage(XSB_ONE_LINE), "高度只有一行。");
    EXPECT_EQ(XsbMessage(XSB_WIDTH_ZERO), "发现宽度等于0。");
}

}  // namespace
}  // namespace hm
