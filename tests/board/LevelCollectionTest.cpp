#include "board/LevelCollection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Xsb.h"

namespace hm {
namespace {

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> titles;  // one per level expected
    std::vector<std::string> levels;  // each level's rows, joined by line feeds
};

std::string Rows(int count, const std::string& row) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? "\n" : "") + row;
    return text;
}

TEST(LevelCollectionTest, SplitsCollectionsIntoLevelsWithTitles) {
    const std::string sixty = Rows(60, "#" + std::string(58, ' ') + "#");
    const SplitCase cases[] = {
        {"single level", "####\n#@.#\n#$ #\n####", {""}, {"####\n#@.#\n#$ #\n####"}},
        {"comment first, titles after",
         "; Microban\n\n####\n#@$.#\n####\nTitle: One\nAuthor: A\n\n#####\n#.$@#\n#####\n"
         "Title: Two\n",
         {"One", "Two"},
         {"####\n#@$.#\n####", "#####\n#.$@#\n#####"}},
        {"titles before",
         "Title: One\n###\n#@#\n###\n\ntitle:  Two \n###\n#+#\n###",
         {"One", "Two"},
         {"###\n#@#\n###", "###\n#+#\n###"}},
        {"comment line names the level after it",
         "; 1\n###\n#@#\n###\n;2\n###\n#+#\n###",
         {"1", "2"},
         {"###\n#@#\n###", "###\n#+#\n###"}},
        {"CR LF line ends",
         "; x\r\n\r\n###\r\n#@#\r\n###\r\nTitle: Crlf\r\n",
         {"Crlf"},
         {"###\n#@#\n###"}},
        {"blank lines and trailing text",
         "\n\n###\n#@#\n###\n\n\nThat is all.\n  \n",
         {""},
         {"###\n#@#\n###"}},
        {"a level of 60 rows", sixty + "\nTitle: Tall", {"Tall"}, {sixty}},
        {"no level at all", "; only a comment\nTitle: nothing\n\nfree text\n", {}, {}},
        {"binary bytes", std::string("\0\x01\xff#\n\x80", 6), {}, {}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CollectionLevel> levels = SplitLevels(c.text);
        ASSERT_EQ(levels.size(), c.levels.size());
        for (size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i].number, static_cast<int>(i) + 1);
            EXPECT_EQ(levels[i].title, c.titles[i]);
            EXPECT_EQ(levels[i].text, c.levels[i]);
        }
    }
}

TEST(LevelCollectionTest, ReadingALevelKeepsTheLevelSizeAndRefusesBadText) {
    ResetBoardSize();
    struct ReadCase {
        const char* name;
        std::string text;
        int code;
        int width, height;
    };
    const std::string tooHigh = Rows(61, "# #");
    const ReadCase cases[] = {
        {"first level of a collection", "; c\n#####\n#@$.#\n#####\n\n###\n#@#\n###", XSB_OK, 5, 3},
        {"60 rows", Rows(60, "#@#"), XSB_OK, 3, 60},
        {"61 rows", tooHigh, XSB_TOO_HIGH, 0, 0},
        {"61 columns", "#" + std::string(59, ' ') + "#\n###", XSB_TOO_WIDE, 0, 0},
        {"no level: the reader's message", "hello", XSB_ONE_LINE, 0, 0},
        {"binary", std::string("\x89PNG\r\n\x1a\n", 8), XSB_ONE_LINE, 0, 0},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        GBoard board;
        int width = 0, height = 0;
        EXPECT_EQ(ReadFirstLevel(c.text, board, width, height), c.code);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(BoardWidth, INITIAL_BOARD_WIDTH);
        EXPECT_EQ(BoardHeight, INITIAL_BOARD_HEIGHT);
    }
    // The man is taken from the cells: the last one in row order, in editing form.
    GBoard board;
    int width = 0, height = 0;
    ASSERT_EQ(ReadLevelText("#####\n#@ @#\n#####", board, width, height), XSB_OK);
    EXPECT_EQ(board.manX, 3);
    EXPECT_EQ(board.At(1, 1), CELL_FLOOR);
}

}  // namespace
}  // namespace hm
