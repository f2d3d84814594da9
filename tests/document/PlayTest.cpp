#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "TestLevels.h"
#include "document/Lurd.h"

namespace hm {
namespace {

using test::DocumentFixture;

using test::Rows;

class PlayTest : public DocumentFixture {
protected:
    // Opens a level and enters play mode on it.
    void Play(const std::string& xsb) {
        OpenXsb(xsb);
        ASSERT_TRUE(doc->Execute(ID_PLAY_MODE));
        ASSERT_TRUE(doc->playing);
    }
};

constexpr const char* CORRIDOR = "######\n#@$ .#\n######";
constexpr const char* PAIR = "#######\n#@$$ .#\n#######";
constexpr const char* ROOM = "#####\n#@  #\n# $ #\n# . #\n#####";

// Keys: l r u d step the man, z undoes and y redoes through the Undo and Redo commands.
TEST_F(PlayTest, KeySequencesGiveThePositionCountsAndSolvedFlag) {
    struct Case {
        const char* name;
        const char* level;
        const char* keys;
        const char* position;
        int moves, pushes;
        bool solved;
    };
    const Case cases[] = {
        {"push onto the goal", CORRIDOR, "rr", "######\n#  @*#\n######", 2, 2, true},
        {"push into a wall does nothing", CORRIDOR, "rrr", "######\n#  @*#\n######", 2, 2, true},
        {"walls do nothing", CORRIDOR, "lud", CORRIDOR, 0, 0, false},
        {"a box pair does nothing", PAIR, "r", PAIR, 0, 0, false},
        {"walk then push", ROOM, "rd", "#####\n#   #\n# @ #\n# * #\n#####", 2, 1, true},
        {"undo takes back a push", CORRIDOR, "rrz", "######\n# @$.#\n######", 1, 1, false},
        {"undo to the start", CORRIDOR, "rrzzz", CORRIDOR, 0, 0, false},
        {"redo makes it again", CORRIDOR, "rrzzy", "######\n# @$.#\n######", 1, 1, false},
        {"a new step forgets redo", ROOM, "rzdy", "#####\n#   #\n#@$ #\n# . #\n#####", 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play(c.level);
        fw.messages.clear();
        for (const char* key = c.keys; *key != '\0'; ++key) {
            if (*key == 'z')
                doc->Execute(ID_EDIT_UNDO);
            else if (*key == 'y')
                doc->Execute(ID_EDIT_REDO);
            else
                doc->PlayStep(*key);
        }
        EXPECT_EQ(Rows(doc->ShownBoard()), c.position);
        EXPECT_EQ(doc->play.Moves(), c.moves);
        EXPECT_EQ(doc->play.Pushes(), c.pushes);
        EXPECT_EQ(doc->play.IsSolved(), c.solved);
        // Leaving play shows the level exactly as it was, with its one-board history.
        ASSERT_TRUE(doc->Execute(ID_PLAY_MODE));
        EXPECT_FALSE(doc->playing);
        EXPECT_EQ(Rows(doc->ShownBoard()), c.level);
        EXPECT_EQ(doc->history.GetSize(), 1);
        EXPECT_FALSE(doc->IsModified());
    }
}

TEST_F(PlayTest, SolvedMessageClicksAndTheMovesAsLurd) {
    Play(ROOM);
    // A click walks to a reachable square; a click on a box next to the man pushes it.
    doc->ApplyTool(3, 1, false);
    EXPECT_EQ(doc->play.Lurd(), "rr");
    doc->ApplyTool(2, 2, false);  // the box is not next to him: nothing
    doc->ApplyTool(0, 0, false);  // a wall: nothing
    EXPECT_EQ(doc->play.Moves(), 2);
    doc->ApplyTool(2, 1, false);
    EXPECT_TRUE(fw.messages.empty());
    doc->ApplyTool(2, 2, false);
    ASSERT_EQ(fw.messages.size(), 1u);
    EXPECT_EQ(fw.messages[0], "Solved in 4 moves, 1 pushes.");
    EXPECT_EQ(doc->PlayStatusLine(), "Play: 4 moves, 1 pushes");

    // The moves go to the clipboard as LURD text, which replays to a solved answer.
    ASSERT_TRUE(doc->Execute(ID_EDIT_COPY));
    EXPECT_EQ(fw.clipboard, "rrlD");
    BoardArray answer;
    EXPECT_EQ(ReplayLurd(answer, doc->board, fw.clipboard).code, LURD_OK);

    // While playing, editing the level is off; undo walks back the game, not the level.
    EXPECT_FALSE(doc->IsEnabled(ID_TOOL_WALL));
    EXPECT_FALSE(doc->IsEnabled(ID_FILE_SAVE));
    EXPECT_FALSE(doc->IsEnabled(ID_EDIT_PASTE));
    doc->ToggleGoal(1, 1);
    EXPECT_EQ(doc->history.GetSize(), 1);

    // Any command that changes the level ends the game first.
    ASSERT_TRUE(doc->Execute(ID_FILE_NEW));
    EXPECT_FALSE(doc->playing);
    EXPECT_TRUE(doc->IsEnabled(ID_TOOL_WALL));
    doc->PlayStep('r');  // arrow keys do nothing outside play mode
    EXPECT_FALSE(doc->board.HasMan());
    // A level without a man cannot be played.
    EXPECT_FALSE(doc->IsEnabled(ID_PLAY_MODE));

    // Chinese message.
    AppLanguage().m_bChinese = true;
    Play(CORRIDOR);
    doc->PlayStep('r');
    doc->PlayStep('r');
    EXPECT_EQ(fw.messages.back(), "过关！共移动2步，推动2次。");
}

}  // namespace
}  // namespace hm
