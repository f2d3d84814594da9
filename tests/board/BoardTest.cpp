#include <gtest/gtest.h>

#include <sstream>

#include "board/Board.h"
#include "board/BoardArray.h"
#include "framework/Archive.h"

namespace hm {
namespace {

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override { ResetBoardSize(); }
    void TearDown() override { ResetBoardSize(); }
};

TEST_F(BoardTest, FreshBoardHasNoManAndInitBorderWallsTheEdge) {
    GBoard board;
    EXPECT_EQ(board.manX, -1);
    EXPECT_EQ(board.manY, -1);
    board.cells[10][10] = 0x20;  // outside the 8 x 6 level: left alone
    board.InitBorder();
    int walls = 0, floors = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) (board.cells[y][x] == CELL_WALL ? walls : floors)++;
    EXPECT_EQ(walls, 8 * 6 - 6 * 4);
    EXPECT_EQ(floors, 24);
    EXPECT_EQ(board.cells[10][10], 0x20);
}

TEST_F(BoardTest, EqualsIgnoresSquaresOutsideTheLevel) {
    GBoard a, b;
    a.InitBorder();
    b.CopyFrom(a);
    b.cells[59][59] = 0x20;
    EXPECT_TRUE(a.Equals(b));
    b.manX = 3;
    EXPECT_FALSE(a.Equals(b));
}

TEST_F(BoardTest, NormalizeFloodsTheRoomAndStopsAtWallsAndBoxes) {
    // #######
    // #@ .#.#
    // # $ # #
    // #######
    BoardWidth = 7;
    BoardHeight = 4;
    GBoard board;
    board.InitBorder();
    board.cells[1][4] = board.cells[2][4] = CELL_WALL;
    board.cells[1][3] = CELL_GOAL;
    board.cells[1][5] = CELL_GOAL;
    board.cells[2][2] = CELL_BOX;
    board.cells[1][1] = CELL_MAN;
    board.manX = 1;
    board.manY = 1;
    board.Normalize();
    EXPECT_EQ(board.cells[1][1], 0x10);
    EXPECT_EQ(board.cells[1][3], 0x50);
    EXPECT_EQ(board.cells[2][3], 0x10);
    EXPECT_EQ(board.cells[2][2], 0x20);  // the box blocks, it is not marked
    EXPECT_EQ(board.cells[1][5], 0x40);  // beyond the wall
    EXPECT_EQ(board.cells[2][5], 0x00);
    EXPECT_EQ(board.cells[0][1], CELL_WALL);
}

TEST_F(BoardTest, FloodManCoversAWholeOpenSixtyBySixtyLevel) {
    BoardWidth = BoardHeight = 60;
    GBoard board;
    board.manX = 59;
    board.manY = 0;
    board.FloodMan(59, 0);
    int marked = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) marked += board.cells[y][x] == CELL_MAN;
    EXPECT_EQ(marked, 3600);
}

TEST_F(BoardTest, FindMovedBoxReportsOneStraightMoveOrSaysOtherwise) {
    BoardWidth = 8;
    GBoard before, after;
    before.InitBorder();
    after.InitBorder();
    before.cells[2][1] = CELL_BOX;
    after.cells[2][4] = CELL_BOX;
    MovedBox moved = FindMovedBox(before, after);
    EXPECT_TRUE(moved.IsStraightSingleMove());
    EXPECT_EQ(moved.sx, 1);
    EXPECT_EQ(moved.tx, 4);
    EXPECT_EQ(moved.sy, 2);

    EXPECT_FALSE(FindMovedBox(before, before).Found());
    GBoard diagonal;
    diagonal.InitBorder();
    diagonal.cells[3][2] = CELL_BOX;
    EXPECT_FALSE(FindMovedBox(before, diagonal).IsStraightSingleMove());

    BoxDifference diff = FindBoxDifference(before, after);
    EXPECT_EQ(diff.x1, 1);
    EXPECT_EQ(diff.x2, 4);
}

TEST_F(BoardTest, RecordOfAFiveByThreeBoardIsThirtyOneBytesAndReadsBack) {
    BoardWidth = 5;
    BoardHeight = 3;
    GBoard board;
    board.InitBorder();
    board.cells[1][1] = CELL_MAN;
    board.cells[1][2] = 0x60;
    board.cells[1][3] = CELL_GOAL;
    board.manX = 1;
    board.manY = 1;
    std::ostringstream out;
    CArchive writer(out);
    board.Serialize(writer);
    const std::string bytes = out.str();
    ASSERT_EQ(bytes.size(), 31u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x03\0\0\0\x05\0\0\0", 8));
    EXPECT_EQ(bytes.substr(13, 5), std::string("\x01\x10\x60\x40\x01", 5));
    EXPECT_EQ(bytes.substr(23), std::string("\x01\0\0\0\x01\0\0\0", 8));

    ResetBoardSize();
    GBoard read;
    std::istringstream in(bytes);
    CArchive reader(in);
    read.Serialize(reader);
    EXPECT_EQ(BoardWidth, 5);
    EXPECT_EQ(BoardHeight, 3);
    EXPECT_TRUE(read.Equals(board));
}

std::string Record(int32_t height, int32_t width, const std::string& cells, int32_t manX,
                   int32_t manY) {
    std::ostringstream out;
    CArchive writer(out);
    writer.WriteInt32(height);
    writer.WriteInt32(width);
    writer.WriteBytes(reinterpret_cast<const uint8_t*>(cells.data()), cells.size());
    writer.WriteInt32(manX);
    writer.WriteInt32(manY);
    return out.str();
}

TEST_F(BoardTest, BadRecordsAreRefusedAndChangeNothing) {
    const std::string nine(9, '\0');
    struct Case {
        const char* what;
        std::string bytes;
        ArchiveError::Kind kind;
    } cases[] = {
        {"height 0", Record(0, 3, "", -1, -1), ArchiveError::BAD_FORMAT},
        {"width 61", Record(3, 61, "", -1, -1), ArchiveError::BAD_FORMAT},
        {"huge product", Record(0x10000, 0x10000, "", -1, -1), ArchiveError::BAD_FORMAT},
        {"negative width", Record(3, -3, "", -1, -1), ArchiveError::BAD_FORMAT},
        {"unknown cell", Record(3, 3, std::string("\0\0\0\0\x30\0\0\0\0", 9), -1, -1),
         ArchiveError::BAD_FORMAT},
        {"man outside", Record(3, 3, nine, 3, 1), ArchiveError::BAD_FORMAT},
        {"man half set", Record(3, 3, nine, -1, 1), ArchiveError::BAD_FORMAT},
        {"cells cut short", Record(3, 3, nine, 1, 1).substr(0, 12), ArchiveError::END_OF_FILE},
        {"man cut short", Record(3, 3, nine, 1, 1).substr(0, 19), ArchiveError::END_OF_FILE},
    };
    for (const auto& c : cases) {
        GBoard board;
        board.InitBorder();
        GBoard before;
        before.CopyFrom(board);
        std::istringstream in(c.bytes);
        CArchive reader(in);
        try {
            board.Serialize(reader);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const ArchiveError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.what;
            EXPECT_FALSE(e.Message().empty());
        }
        EXPECT_EQ(BoardWidth, 8) << c.what;
        EXPECT_EQ(BoardHeight, 6) << c.what;
        EXPECT_TRUE(board.Equals(before)) << c.what;
    }
}

TEST_F(BoardTest, BoardArrayCopiesValuesAndChecksIndexes) {
    BoardArray answer;
    GBoard board;
    board.InitBorder();
    EXPECT_EQ(answer.Add(board), 0);
    board.cells[1][1] = CELL_BOX;
    answer.InsertAtFront(board);
    EXPECT_EQ(answer.GetAt(0).cells[1][1], CELL_BOX);
    EXPECT_EQ(answer.GetAt(1).cells[1][1], CELL_FLOOR);
    BoardArray copy;
    copy.Copy(answer);
    copy.GetAt(0).cells[1][1] = CELL_FLOOR;
    EXPECT_EQ(answer.GetAt(0).cells[1][1], CELL_BOX);
    EXPECT_THROW(answer.GetAt(2), std::out_of_range);
    EXPECT_THROW(answer.GetAt(-1), std::out_of_range);
    answer.SetSize(1);
    EXPECT_EQ(answer.GetSize(), 1);
}

}  // namespace
}  // namespace hm
