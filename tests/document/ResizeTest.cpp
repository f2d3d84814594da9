// Resize keeps the level: columns and rows are added or cut at the chosen sides, the man
// and the people destination move with it, and Undo and Redo bring back each size with
// its board.

#include <gtest/gtest.h>

#include "TestLevels.h"

namespace hm {
namespace {

using test::DocumentFixture;

// The level as rows of XSB characters, every square written.
std::vector<std::string> Rows(const GBoard& board) {
    std::vector<std::string> rows;
    for (int y = 0; y < BoardHeight; ++y) {
        std::string row;
        for (int x = 0; x < BoardWidth; ++x) {
            const uint8_t cell = board.At(x, y);
            const bool man = x == board.manX && y == board.manY;
            const bool goal = (cell & CELL_GOAL) != 0;
            row += IsWall(cell)       ? '#'
                   : man              ? (goal ? '+' : '@')
                   : IsPlainBox(cell) ? (goal ? '*' : '$')
                   : goal             ? '.'
                                      : ' ';
        }
        rows.push_back(row);
    }
    return rows;
}

struct ResizeCase {
    int width, height;
    ResizeSide columns, rows;
    std::vector<std::string> expected;
};

class ResizeTest : public DocumentFixture {
protected:
    void Resize(const ResizeDialogData& request) {
        fw.resizeDialog = [request](ResizeDialogData& data) {
            EXPECT_EQ(data.width, BoardWidth);  // preset with the current size
            EXPECT_EQ(data.height, BoardHeight);
            data = request;
            return true;
        };
        ASSERT_TRUE(doc->Execute(ID_RESIZE));
    }
};

TEST_F(ResizeTest, AddsAndCutsAtTheChosenSidesAndUndoBringsBackEachSize) {
    using S = ResizeSide;
    const ResizeCase cases[] = {
        {7, 3, S::END, S::END, {"#####  ", "#@$.#  ", "#####  "}},
        {7, 5, S::START, S::START, {"       ", "       ", "  #####", "  #@$.#", "  #####"}},
        // The odd column and row go to the end.
        {8, 4, S::BOTH, S::BOTH, {" #####  ", " #@$.#  ", " #####  ", "        "}},
        {3, 3, S::END, S::END, {"###", "#@$", "###"}},
        // The man's square is cut: the level has no man.
        {3, 3, S::START, S::BOTH, {"###", "$.#", "###"}},
    };
    const std::vector<std::string> start = {"#####", "#@$.#", "#####"};
    for (const ResizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        OpenXsb("#####\n#@$.#\n#####");
        Resize({c.width, c.height, c.columns, c.rows});
        EXPECT_EQ(BoardWidth, c.width);
        EXPECT_EQ(BoardHeight, c.height);
        EXPECT_EQ(Rows(doc->board), c.expected);
        EXPECT_TRUE(doc->IsModified());
        EXPECT_TRUE(doc->history.GetAt(doc->historyIndex).Equals(doc->board));

        // An edit after the resize, then back through both.
        doc->tool = TOOL_WALL;
        doc->ApplyTool(1, 0, false);
        ASSERT_TRUE(doc->Execute(ID_EDIT_UNDO));
        EXPECT_EQ(Rows(doc->board), c.expected);
        ASSERT_TRUE(doc->Execute(ID_EDIT_UNDO));
        EXPECT_EQ(BoardWidth, 5);
        EXPECT_EQ(BoardHeight, 3);
        EXPECT_EQ(Rows(doc->board), start);
        EXPECT_EQ(doc->board.manX, 1);
        ASSERT_TRUE(doc->Execute(ID_EDIT_REDO));
        EXPECT_EQ(BoardWidth, c.width);
        EXPECT_EQ(Rows(doc->board), c.expected);
    }
}

TEST_F(ResizeTest, PeopleDestinationMovesWithTheLevelAndRefusalsChangeNothing) {
    OpenXsb("#######\n#@ $ .#\n#     #\n#######");
    doc->tool = TOOL_DEST_OF_PEOPLE;
    doc->ApplyTool(2, 2, false);
    ASSERT_EQ(doc->peopleDestX, 2);
    Resize({9, 5, ResizeSide::START, ResizeSide::BOTH});
    EXPECT_EQ(doc->peopleDestX, 4);
    EXPECT_EQ(doc->peopleDestY, 2);
    doc->Execute(ID_EDIT_UNDO);
    EXPECT_EQ(doc->peopleDestX, 2);
    EXPECT_EQ(doc->peopleDestY, 2);
    // Cut from the left up to the destination's column: it would lie on the border.
    Resize({5, 4, ResizeSide::START, ResizeSide::END});
    EXPECT_FALSE(doc->HasPeopleDestination());

    // Out of range, cancelled, or the same size: nothing changes.
    const int entries = doc->history.GetSize();
    const std::vector<std::string> before = Rows(doc->board);
    fw.resizeDialog = [](ResizeDialogData& data) {
        data.width = 61;
        return true;
    };
    doc->Execute(ID_RESIZE);
    fw.resizeDialog = nullptr;
    doc->Execute(ID_RESIZE);
    fw.resizeDialog = [](ResizeDialogData&) { return true; };
    doc->Execute(ID_RESIZE);
    EXPECT_EQ(doc->history.GetSize(), entries);
    EXPECT_EQ(Rows(doc->board), before);
    EXPECT_EQ(fw.messages.back(), "Please enter an integer between 3 and 60.");

    // Not while a game is played.
    doc->tool = TOOL_PEOPLE;
    doc->ApplyTool(1, 1, false);
    ASSERT_TRUE(doc->Execute(ID_PLAY_MODE));
    EXPECT_FALSE(doc->IsEnabled(ID_RESIZE));
}

}  // namespace
}  // namespace hm
