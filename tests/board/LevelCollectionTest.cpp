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
        std::string message;
        EXPECT_EQ(ReadFirstLevel(c.text, board, width, height, message), c.code);
        if (c.code != XSB_OK) {
            EXPECT_EQ(message, XsbMessage(c.code));
        }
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

// Level text as other programs write it reads to the same level as its plain XSB form,
// whether opened as a collection or pasted; text that cannot be read says where.
TEST(LevelCollectionTest, OtherNotationsReadAsTheirXsbLevel) {
    ResetBoardSize();
    const std::string plain = "#####\n#@$.#\n#   #\n#####";
    const std::string bom = "\xEF\xBB\xBF";
    struct NotationCase {
        const char* name;
        std::string text;
        std::string level;    // the plain XSB it must read as, empty when refused
        std::string message;  // the message when refused
    };
    const NotationCase cases[] = {
        {"plain", plain, plain, ""},
        {"byte order mark", bom + plain, plain, ""},
        {"byte order mark, CR LF, a title",
         bom + "Title: T\r\n#####\r\n#@$.#\r\n#   #\r\n#####\r\n", plain, ""},
        {"dash floor", "#####\n#@$.#\n#---#\n#####", plain, ""},
        {"underscore floor", "#####\n#@$.#\n#___#\n#####", plain, ""},
        {"letters for man and box", "#####\n#pb.#\n#---#\n#####", plain, ""},
        {"man and box on goals", "#####\n#PB #\n#---#\n#####", "#####\n#+* #\n#   #\n#####", ""},
        {"bar-separated rows", "#####|#@$.#|#---#|#####", plain, ""},
        {"bar after the last row", "#####|#@$.#|#---#|#####|", plain, ""},
        {"run-length rows", "5#\n#@$.#\n#3-#\n5#", plain, ""},
        {"run-length on one line", "5#|#@$.#|#3-#|5#", plain, ""},
        {"counts of two digits", "12#|#@$.8 #|12#", "############\n#@$.        #\n############",
         ""},
        {"a bad character inside a level", "; c\n#####\n#@$.#\n#-x-#\n#####", "",
         "Line 4, character 3 ('x') cannot be read as a square of a level."},
        {"a bad character in the first row", "; c\n#####x\n#@$.#\n#---#\n#####", "",
         "Line 2, character 6 ('x') cannot be read as a square of a level."},
        {"a tab after the first row", "  #####\t\n  #@$.#\n  #   #\n  #####", "",
         "Line 1, character 8 (0x09) cannot be read as a square of a level."},
        {"a bad character on a barred line", "#####|#@$.#|#-\t-#|#####", "",
         "Line 1, character 15 (0x09) cannot be read as a square of a level."},
        {"a count with no square", "#####\n#@$.#\n#   #3\n#####", "",
         "Line 3, character 6 ('3') cannot be read as a square of a level."},
        {"a count of 0", "#####|#@$.#|#0-3-#|#####", "",
         "Line 1, character 14 ('0') cannot be read as a square of a level."},
        {"a huge count is too wide", "#99999999999999999999-#|#@$.#|5#", "",
         "The width is too large."},
        {"a long barred line is too high",
         [] {
             std::string t;
             for (int i = 0; i < 100000; ++i) t += "#@#|";
             return t;
         }(),
         "", "The height is too large."},
    };
    for (const NotationCase& c : cases) {
        SCOPED_TRACE(c.name);
        GBoard board;
        int width = 0, height = 0;
        std::string message;
        const int code = ReadFirstLevel(c.text, board, width, height, message);
        if (c.level.empty()) {
            EXPECT_NE(code, XSB_OK);
            EXPECT_EQ(message, c.message);
            continue;
        }
        ASSERT_EQ(code, XSB_OK) << message;
        GBoard expected;
        int expectedWidth = 0, expectedHeight = 0;
        ASSERT_EQ(ReadLevelText(c.level, expected, expectedWidth, expectedHeight), XSB_OK);
        EXPECT_EQ(width, expectedWidth);
        EXPECT_EQ(height, expectedHeight);
        EXPECT_EQ(board.manX, expected.manX);
        EXPECT_EQ(board.manY, expected.manY);
        for (int y = 0; y < MAX_SIZE; ++y)
            for (int x = 0; x < MAX_SIZE; ++x) ASSERT_EQ(board.At(x, y), expected.At(x, y));
        // A collection of two gives the same level twice, numbered apart.
        const std::vector<CollectionLevel> two = SplitLevels(c.text + "\n\n" + c.level);
        ASSERT_EQ(two.size(), 2u);
        EXPECT_EQ(ReadCollectionLevel(two[0], board, width, height, message), XSB_OK);
    }
    // Words that start with a wall are free text, not a level cut short.
    EXPECT_TRUE(SplitLevels("#### Level 5 ####\n#include <x>\n").empty());
}

}  // namespace
}  // namespace hm
