// Playing an answer back: the man's own square in every state, stepping move by move
// through the positions between states, and answers that keep the level's start square
// through an answer file.

#include <gtest/gtest.h>

#include "TestLevels.h"
#include "document/Lurd.h"
#include "solver4/SearchCore.h"

namespace hm {
namespace {

class PlaybackTest : public test::DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        ResetProgressBuckets();
    }
};

// The man stands below the top-left square of his region, so a solver that puts him on
// a square of its own choosing moves him; fewest pushes then moves is "rRRurD".
constexpr const char* TURN =
    "########\n"
    "#      #\n"
    "#@ $   #\n"
    "#    . #\n"
    "########";

TEST_F(PlaybackTest, TheManStandsOnHisOwnSquareInEveryStateAndMoveByMove) {
    OpenXsb(TURN);
    ASSERT_TRUE(doc->Execute(ID_METHOD4_BEST_PUSH_MOVE));
    ASSERT_FALSE(doc->editMode);
    ASSERT_EQ(doc->Moves().Text(), "rRRurD");
    struct State {
        int x, y;   // the man's own square
        int moves;  // made when the state is reached
        int pushes;
    } states[] = {{1, 2, 0, 0}, {3, 2, 2, 1}, {4, 2, 3, 2}, {5, 2, 6, 3}};
    ASSERT_EQ(doc->answer.GetSize(), 4);
    for (int k = 0; k < 4; ++k) {
        doc->step = k;
        const ManSquare man = doc->ShownMan();
        EXPECT_EQ(man.x, states[k].x) << "state " << k;
        EXPECT_EQ(man.y, states[k].y) << "state " << k;
        EXPECT_EQ(doc->ShownMoves(), states[k].moves) << "state " << k;
        EXPECT_EQ(doc->Moves().PushesAfter(states[k].moves), states[k].pushes) << "state " << k;
        // His region stays marked, his own square within it.
        EXPECT_EQ(doc->ShownBoard().At(man.x, man.y) & CELL_MAN, CELL_MAN);
    }

    // Move by move from the start: the man walks the text's letters, the shown state
    // follows, and each state's own board is shown when it is reached.
    ASSERT_TRUE(doc->Execute(ID_FIRST));
    EXPECT_FALSE(doc->IsEnabled(ID_PREVIOUS_MOVE));
    const int walk[][2] = {{2, 2}, {3, 2}, {4, 2}, {4, 1}, {5, 1}, {5, 2}};
    const int stepAfter[] = {0, 1, 2, 2, 2, 3};
    for (int m = 0; m < 6; ++m) {
        ASSERT_TRUE(doc->Execute(ID_NEXT_MOVE)) << m;
        EXPECT_EQ(doc->ShownMoves(), m + 1);
        EXPECT_EQ(doc->step, stepAfter[m]) << m;
        EXPECT_EQ(doc->ShownMan().x, walk[m][0]) << m;
        EXPECT_EQ(doc->ShownMan().y, walk[m][1]) << m;
    }
    EXPECT_TRUE(doc->ShownBoard().Equals(doc->answer.Last()));
    EXPECT_FALSE(doc->IsEnabled(ID_NEXT_MOVE));
    // Between states (after "rRRu") the boxes are those of state 2, the man on (4, 1).
    doc->ShowMoves(4);
    EXPECT_EQ(doc->step, 2);
    EXPECT_EQ(doc->ShownBoard().At(5, 2) & CELL_BOX, CELL_BOX);
    EXPECT_EQ(doc->ShownBoard().At(3, 1) & CELL_MAN, CELL_MAN);
    ASSERT_TRUE(doc->Execute(ID_PREVIOUS_MOVE));
    EXPECT_EQ(doc->ShownMoves(), 3);
    EXPECT_TRUE(doc->ShownBoard().Equals(doc->answer.GetAt(2)));
    // Stepping state by state leaves the position between states.
    doc->ShowMoves(5);
    ASSERT_TRUE(doc->Execute(ID_NEXT));
    EXPECT_EQ(doc->ShownMoves(), 6);
}

TEST_F(PlaybackTest, SavingAndLoadingAnAnswerKeepsTheManAndItsText) {
    OpenXsb(TURN);
    ASSERT_TRUE(doc->Execute(ID_METHOD4_BEST_PUSH_MOVE));
    const std::string text = BuildLurd(doc->answer, doc->board.manX, doc->board.manY).text;
    ASSERT_EQ(text, "rRRurD");
    fw.saveChoices.push_back(FileChoice{Path("turn.Slv"), "turn"});
    ASSERT_TRUE(doc->Execute(ID_SAVE_ANSWER));
    doc->Execute(ID_EDIT_MODE);

    fw.openChoices.push_back(FileChoice{Path("turn.Slv"), "turn"});
    ASSERT_TRUE(doc->Execute(ID_LOAD_ANSWER));
    ASSERT_FALSE(doc->editMode);
    EXPECT_EQ(doc->board.manX, 1);
    EXPECT_EQ(doc->board.manY, 2);
    EXPECT_EQ(BuildLurd(doc->answer, doc->board.manX, doc->board.manY).text, text);
    EXPECT_EQ(doc->Moves().Text(), text);
}

}  // namespace
}  // namespace hm
