#include <gtest/gtest.h>

#include "TestLevels.h"
#include "document/SolveLimits.h"

namespace hm {
namespace {

using test::DocumentFixture;

class DocumentTest : public DocumentFixture {};

TEST_F(DocumentTest, FreshDocumentIsAWalledEightBySixLevel) {
    EXPECT_EQ(BoardWidth, 8);
    EXPECT_EQ(BoardHeight, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            bool border = x == 0 || y == 0 || x == 7 || y == 5;
            EXPECT_EQ(doc->board.At(x, y), border ? CELL_WALL : CELL_FLOOR);
        }
    EXPECT_FALSE(doc->board.HasMan());
    EXPECT_TRUE(doc->IsChecked(ID_TOOL_WALL));
    EXPECT_FALSE(doc->IsEnabled(ID_EDIT_UNDO));
    EXPECT_FALSE(doc->IsEnabled(ID_EDIT_REDO));
}

TEST_F(DocumentTest, PaintMoveManUndoRedoAndANewEditDropsRedoStates) {
    doc->tool = TOOL_PEOPLE;
    doc->ApplyTool(2, 2, false);
    doc->ApplyTool(4, 3, false);  // moves the man: (2, 2) back to floor
    EXPECT_EQ(doc->board.At(2, 2), CELL_FLOOR);
    EXPECT_EQ(doc->board.At(4, 3), CELL_MAN);
    EXPECT_EQ(doc->board.manX, 4);
    EXPECT_TRUE(doc->IsModified());

    ASSERT_TRUE(doc->Execute(ID_EDIT_UNDO));
    EXPECT_EQ(doc->board.At(2, 2), CELL_MAN);
    EXPECT_EQ(doc->board.At(4, 3), CELL_FLOOR);
    EXPECT_EQ(doc->board.manX, 2);
    ASSERT_TRUE(doc->Execute(ID_EDIT_REDO));
    EXPECT_EQ(doc->board.manX, 4);

    // Three edits, two undos: a new edit drops the remaining redo state.
    doc->tool = TOOL_BOX;
    doc->ApplyTool(3, 1, false);  // history: new, man, man moved, box = 4 entries
    ASSERT_EQ(doc->history.GetSize(), 4);
    doc->Execute(ID_EDIT_UNDO);
    doc->Execute(ID_EDIT_UNDO);
    EXPECT_EQ(doc->historyIndex, 1);
    EXPECT_TRUE(doc->IsEnabled(ID_EDIT_REDO));
    doc->ApplyTool(5, 1, false);
    EXPECT_EQ(doc->historyIndex, 2);
    EXPECT_EQ(doc->history.GetSize(), 3);
    EXPECT_FALSE(doc->IsEnabled(ID_EDIT_REDO));
    EXPECT_TRUE(doc->history.GetAt(2).Equals(doc->board));

    // Floor over the man removes him; Try play then does nothing at all.
    doc->Execute(ID_EDIT_UNDO);  // back to the man on (2, 2)
    doc->tool = TOOL_FLOOR;
    doc->ApplyTool(2, 2, false);
    EXPECT_FALSE(doc->board.HasMan());
    int entries = doc->history.GetSize();
    doc->SetModifiedFlag(false);
    doc->tool = TOOL_TRY_PLAY;
    doc->ApplyTool(3, 3, false);
    EXPECT_EQ(doc->history.GetSize(), entries);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(DocumentTest, GoalsAndThePeopleDestination) {
    doc->tool = TOOL_PEOPLE;
    doc->ToggleGoal(3, 2);  // a goal, then the man on it
    doc->ApplyTool(3, 2, false);
    EXPECT_EQ(doc->board.At(3, 2), 0x50);
    doc->ApplyTool(4, 2, false);  // the man leaves, the goal stays
    EXPECT_EQ(doc->board.At(3, 2), 0x40);

    // A right click on a wall does nothing; on a box it makes a box on goal and back,
    // two history entries, each dropping the redo states.
    int entries = doc->history.GetSize();
    doc->ToggleGoal(0, 0);
    EXPECT_EQ(doc->history.GetSize(), entries);
    doc->tool = TOOL_BOX;
    doc->ApplyTool(2, 3, false);
    doc->Execute(ID_EDIT_UNDO);
    doc->Execute(ID_EDIT_REDO);
    doc->ToggleGoal(2, 3);
    EXPECT_EQ(doc->board.At(2, 3), 0x60);
    doc->Execute(ID_EDIT_UNDO);
    doc->ToggleGoal(6, 4);
    EXPECT_FALSE(doc->IsEnabled(ID_EDIT_REDO));

    // The destination: never on the outer ring, a wall or a goal; a second click clears.
    doc->tool = TOOL_DEST_OF_PEOPLE;
    entries = doc->history.GetSize();
    for (auto [x, y] : {std::pair{0, 2}, std::pair{7, 3}, std::pair{3, 0}, std::pair{3, 2}}) {
        doc->ApplyTool(x, y, false);
        EXPECT_FALSE(doc->HasPeopleDestination()) << x << "," << y;
    }
    doc->ApplyTool(5, 3, false);
    EXPECT_EQ(doc->peopleDestX, 5);
    EXPECT_EQ(doc->peopleDestY, 3);
    doc->ApplyTool(5, 3, false);
    EXPECT_FALSE(doc->HasPeopleDestination());
    EXPECT_EQ(doc->history.GetSize(), entries);  // not part of the history

    // A wall painted over it, or a goal toggled onto it, clears it.
    doc->ApplyTool(5, 3, false);
    doc->tool = TOOL_WALL;
    doc->ApplyTool(5, 3, false);
    EXPECT_FALSE(doc->HasPeopleDestination());
    doc->tool = TOOL_DEST_OF_PEOPLE;
    doc->ApplyTool(5, 1, false);
    ASSERT_TRUE(doc->HasPeopleDestination());
    doc->ToggleGoal(5, 1);
    EXPECT_FALSE(doc->HasPeopleDestination());
}

TEST_F(DocumentTest, TryPlayWalksAndPushesAndRefuses) {
    OpenXsb(
        "#######\n"
        "#  #  #\n"
        "#     #\n"
        "#  $  #\n"
        "#  @ $#\n"
        "#######");
    doc->tool = TOOL_TRY_PLAY;
    int entries = doc->history.GetSize();

    // A push three squares above the man, box just above him: two squares on.
    doc->ApplyTool(3, 1, true);  // way crosses a wall: refused, nothing recorded
    EXPECT_EQ(doc->history.GetSize(), entries);
    EXPECT_FALSE(doc->IsModified());
    doc->ApplyTool(3, 2, true);
    EXPECT_EQ(doc->board.At(3, 2), CELL_BOX);
    EXPECT_EQ(doc->board.At(3, 3), CELL_MAN);
    EXPECT_EQ(doc->board.manY, 3);
    EXPECT_EQ(doc->history.GetSize(), entries + 1);

    // Refusals: not next to a box, off his row and column, onto a box.
    for (auto [x, y] : {std::pair{1, 3}, std::pair{4, 2}, std::pair{3, 2}}) {
        doc->ApplyTool(x, y, true);
        EXPECT_EQ(doc->board.manY, 3) << x << "," << y;
    }

    // A walk is one edit however long; an unreachable square changes nothing but marks
    // the document modified.
    doc->ApplyTool(5, 1, false);
    EXPECT_EQ(doc->board.manX, 5);
    EXPECT_EQ(doc->board.manY, 1);
    EXPECT_EQ(doc->board.At(3, 3), CELL_FLOOR);
    EXPECT_EQ(doc->history.GetSize(), entries + 2);
    doc->SetModifiedFlag(false);
    doc->ApplyTool(5, 4, false);  // the box on (5, 4) itself
    EXPECT_EQ(doc->board.manY, 1);
    EXPECT_EQ(doc->history.GetSize(), entries + 2);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(DocumentTest, EnablingAndRadioRules) {
    OpenXsb(test::ROOM);
    LoadLurd("RR");  // answer mode at step 0 of three states
    ASSERT_FALSE(doc->editMode);
    ASSERT_EQ(doc->answer.GetSize(), 3);

    // The rules as one table: edit mode, answer mode at step 0, at step 1, at the last.
    const int E = 0, A0 = 1, A1 = 2, AL = 3;
    struct Row {
        int id;
        bool enabled[4];
    } rows[] = {
        {ID_FILE_NEW, {1, 1, 1, 1}},
        {ID_FILE_OPEN, {1, 1, 1, 1}},
        {ID_OPEN_XSB, {1, 1, 1, 1}},
        {ID_FILE_SAVE, {1, 0, 0, 0}},
        {ID_FILE_SAVE_AS, {1, 0, 0, 0}},
        {ID_SAVE_XSB, {1, 0, 0, 0}},
        {ID_TOOL_WALL, {1, 0, 0, 0}},
        {ID_TOOL_TRY_PLAY, {1, 0, 0, 0}},
        {ID_HINT_TOGGLE_GOAL, {0, 0, 0, 0}},
        {ID_EDIT_MODE, {0, 1, 1, 1}},
        {ID_SET_SIZE, {1, 0, 0, 0}},
        {ID_METHOD1, {0, 0, 0, 0}},
        {ID_METHOD4, {1, 0, 0, 0}},
        {ID_METHOD4_BEST_PUSH, {1, 0, 0, 0}},
        {ID_METHOD4_BEST_PUSH_MOVE, {1, 0, 0, 0}},
        {ID_METHOD4_BEST_MOVE_PUSH, {1, 0, 0, 0}},
        {ID_METHOD4_OPTIONS, {1, 1, 1, 1}},
        {ID_LOAD_ANSWER, {1, 1, 1, 1}},
        {ID_SAVE_ANSWER, {0, 1, 1, 1}},
        {ID_LOAD_LURD, {1, 1, 1, 1}},
        {ID_EXPORT_LURD, {0, 1, 1, 1}},
        {ID_OPTIMIZE, {0, 1, 1, 1}},
        {ID_FIRST, {0, 0, 1, 1}},
        {ID_PREVIOUS, {0, 0, 1, 1}},
        {ID_NEXT, {0, 1, 1, 0}},
        {ID_LAST, {0, 1, 1, 0}},
        {ID_APP_ABOUT, {1, 1, 1, 1}},
    };
    auto enter = [&](int state) {
        doc->editMode = state == E;
        doc->step = state == A1 ? 1 : state == AL ? 2 : 0;
    };
    for (int state : {E, A0, A1, AL}) {
        enter(state);
        for (const auto& row : rows)
            EXPECT_EQ(doc->IsEnabled(row.id), row.enabled[state]) << row.id << " in " << state;
    }

    // A disabled command does not run, not even when asked by id.
    enter(A0);
    EXPECT_FALSE(doc->Execute(ID_PREVIOUS));
    EXPECT_EQ(doc->step, 0);
    ASSERT_TRUE(doc->Execute(ID_LAST));
    EXPECT_EQ(doc->step, 2);
    ASSERT_TRUE(doc->Execute(ID_PREVIOUS));
    EXPECT_EQ(doc->step, 1);
    EXPECT_TRUE(doc->ShownBoard().Equals(doc->answer.GetAt(1)));
    ASSERT_TRUE(doc->Execute(ID_EDIT_MODE));
    EXPECT_TRUE(doc->ShownBoard().Equals(doc->board));

    // Undo needs edit mode and an earlier state; the tool radio marks follow the tool.
    doc->tool = TOOL_BOX;
    doc->ApplyTool(5, 2, false);
    EXPECT_TRUE(doc->IsEnabled(ID_EDIT_UNDO));
    ASSERT_TRUE(doc->Execute(ID_TOOL_FLOOR));
    for (int id : {ID_TOOL_WALL, ID_TOOL_FLOOR, ID_TOOL_BOX, ID_TOOL_PEOPLE, ID_TOOL_DEST_OF_PEOPLE,
                   ID_TOOL_TRY_PLAY})
        EXPECT_EQ(doc->IsChecked(id), id == ID_TOOL_FLOOR) << id;
    g_bMethod1Enabled = true;
    EXPECT_TRUE(doc->IsEnabled(ID_METHOD1));

    // Every command has both captions; shortcut texts come from the caption.
    for (const CommandInfo& command : CommandTable()) {
        EXPECT_NE(std::string(command.english), "") << command.id;
        EXPECT_NE(std::string(command.chinese), "") << command.id;
    }
    EXPECT_EQ(ShortcutText(*FindCommand(ID_EDIT_REDO)), "Ctrl+Y, \\");
    AppLanguage().m_bChinese = true;
    EXPECT_EQ(CommandCaption(*FindCommand(ID_TOOL_TRY_PLAY)), "试玩");
}

TEST_F(DocumentTest, Method4OptionsRefuseBothPhasesOffAndKeepTheRest) {
    // Both phases off is refused; everything stays as it was.
    // The dialog opens with the memory budget's default and no solve time limit.
    Method4OptionsDialogData shown;
    fw.method4OptionsDialog = [&shown](Method4OptionsDialogData& data) {
        shown = data;
        data.timeLimit = 30;
        data.memoryLimit = 64;
        data.solveTimeLimit = 5;
        data.skipPhase1 = data.skipPhase2 = true;
        return true;
    };
    doc->Execute(ID_METHOD4_OPTIONS);
    EXPECT_EQ(shown.memoryLimit, DefaultSolveMemoryMb());
    EXPECT_EQ(shown.solveTimeLimit, 0);
    EXPECT_EQ(fw.messages.back(), "Can not disable phase 1 & phase 2 at the same time.");
    EXPECT_EQ(PersistedOptions().solver4MaxVolumeTime, 10);
    EXPECT_EQ(Settings().maxVolumeTime, 10);
    EXPECT_EQ(Settings().maxSolveMemoryMb, 0);
    EXPECT_EQ(Settings().maxSolveTime, 0);
    fw.method4OptionsDialog = [](Method4OptionsDialogData& data) {
        data.timeLimit = 30;
        data.memoryLimit = 64;
        data.solveTimeLimit = 5;
        return true;
    };
    doc->Execute(ID_METHOD4_OPTIONS);
    EXPECT_EQ(PersistedOptions().solver4MaxVolumeTime, 30);
    EXPECT_EQ(Settings().maxVolumeTime, 30);
    EXPECT_EQ(Settings().skipPhase1, 0);
    EXPECT_EQ(Settings().maxSolveMemoryMb, 64);
    EXPECT_EQ(Settings().maxSolveTime, 5);
    // The solve limits are kept with the other options, and the next start takes them.
    EXPECT_EQ(PersistedOptions().solver4MaxSolveMemory, 64);
    EXPECT_EQ(PersistedOptions().solver4MaxSolveTime, 5);
    ResetSolverSettings();
    ApplySolverOptions(PersistedOptions());
    EXPECT_EQ(Settings().maxVolumeTime, 30);
    EXPECT_EQ(Settings().maxSolveMemoryMb, 64);
    EXPECT_EQ(Settings().maxSolveTime, 5);
    // Values stored by hand below zero mean no limit.
    Options odd;
    odd.solver4MaxSolveMemory = -5;
    odd.solver4MaxSolveTime = -1;
    ApplySolverOptions(odd);
    EXPECT_EQ(Settings().maxSolveMemoryMb, 0);
    EXPECT_EQ(Settings().maxSolveTime, 0);
}

TEST_F(DocumentTest, SetSizeTakesThreeToSixtyAndKeepsTheLevelOtherwise) {
    doc->tool = TOOL_BOX;
    doc->ApplyTool(2, 2, false);
    // Set size, answering `atPrompt` at the save-changes prompt; the dialog returns
    // `width` and `height` (0: the height it showed).
    const auto setSize = [&](SaveChoice atPrompt, int width, int height) {
        fw.saveChangesAnswers.push_back(atPrompt);
        fw.sizeDialog = [width, height](SizeDialogData& data) {
            data.width = width;
            if (height != 0) data.height = height;
            return true;
        };
        doc->Execute(ID_SET_SIZE);
    };
    // Cancel at the save-changes prompt: nothing happens.
    setSize(SaveChoice::CANCEL, 60, 3);
    EXPECT_EQ(BoardWidth, 8);
    EXPECT_EQ(doc->board.At(2, 2), CELL_BOX);

    // A refused value leaves the level as it was.
    setSize(SaveChoice::NO, 61, 0);
    EXPECT_EQ(BoardWidth, 8);
    EXPECT_EQ(doc->board.At(2, 2), CELL_BOX);

    setSize(SaveChoice::NO, 60, 3);
    EXPECT_EQ(BoardWidth, 60);
    EXPECT_EQ(BoardHeight, 3);
    EXPECT_EQ(doc->board.At(30, 1), CELL_FLOOR);
    EXPECT_EQ(doc->board.At(59, 1), CELL_WALL);
    EXPECT_EQ(doc->history.GetSize(), 1);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(doc->IsChecked(ID_TOOL_WALL));
}

}  // namespace
}  // namespace hm
