// The solutions library through the document: answers of solvers, games and the
// optimizer are kept, listed and taken up again, play positions are saved, and a
// collection is written out with its solutions.

#include <gtest/gtest.h>

#include "TestLevels.h"
#include "board/LevelCollection.h"
#include "library/SolutionLibrary.h"

namespace hm {
namespace {

class LibraryTest : public test::DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        library = std::make_unique<SolutionLibrary>(Path("solutions.sqlite"));
        doc->SetLibrary(library.get());
    }
    void TearDown() override {
        doc->SetLibrary(nullptr);
        library.reset();
        DocumentFixture::TearDown();
    }
    std::unique_ptr<SolutionLibrary> library;
};

TEST_F(LibraryTest, SolutionsAreKeptListedAndLoaded) {
    constexpr const char* SET =
        "#######\n#@$ . #\n#     #\n#######\nTitle: Room\n\n#####\n#@$.#\n#####\nTitle: Short\n";
    test::WriteBytes(dir / "set.sok", SET);
    ASSERT_TRUE(doc->OpenAnyFile(Path("set.sok")));
    EXPECT_FALSE(doc->CollectionLevelBest(0));

    // A game that solves the level, then a solver's answer.
    ASSERT_TRUE(doc->Execute(ID_PLAY_MODE));
    for (char step : std::string("RlrR")) doc->PlayStep(step);
    ASSERT_TRUE(doc->play.IsSolved());
    ASSERT_TRUE(doc->Execute(ID_PLAY_MODE));
    fw.messages.clear();
    ASSERT_TRUE(doc->Execute(ID_METHOD4_BEST_MOVE_PUSH));
    ASSERT_FALSE(doc->editMode);
    const std::string key = "#######\n#@$ . #\n#     #\n#######";
    ASSERT_EQ(library->Entries(key).size(), 2u);
    EXPECT_EQ(library->BestByMoves(key)->lurd, "RR");
    EXPECT_EQ(library->BestByMoves(key)->origin, "move-push");
    const std::optional<LevelBest> best = doc->CollectionLevelBest(0);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->moves, 2);
    EXPECT_EQ(best->pushes, 2);
    EXPECT_FALSE(doc->CollectionLevelBest(1));

    // Moves that do not solve the level are no solution.
    const int generation = doc->LibraryGeneration();
    doc->Execute(ID_EDIT_MODE);
    ASSERT_TRUE(doc->Execute(ID_PLAY_MODE));
    doc->PlayStep('R');
    // ... but may be saved as a position, and taken up again in play mode.
    ASSERT_TRUE(doc->Execute(ID_SAVE_SNAPSHOT));
    EXPECT_TRUE(doc->playing);
    EXPECT_EQ(doc->LibraryGeneration(), generation + 1);
    ASSERT_TRUE(doc->Execute(ID_PLAY_MODE));

    // The dialog lists solutions by moves, then the position; the choice is installed.
    AppLanguage().m_bChinese = true;
    fw.solutionsDialog = [](SolutionsDialogData& data) {
        data.chosen = 1;
        return true;
    };
    ASSERT_TRUE(doc->Execute(ID_SOLUTIONS));
    ASSERT_EQ(fw.solutionsShown.rows.size(), 3u);
    EXPECT_EQ(fw.solutionsShown.rows[0].moves, 2);
    EXPECT_EQ(fw.solutionsShown.rows[0].origin, "求解算法4-最优移动(其次保证最优推动)");
    EXPECT_EQ(fw.solutionsShown.rows[1].origin, "游戏模式");
    EXPECT_EQ(fw.solutionsShown.rows[2].kind, "局面");
    EXPECT_FALSE(doc->editMode);
    EXPECT_EQ(doc->answer.GetSize(), 3);  // the game's answer: two pushes
    fw.solutionsDialog = [](SolutionsDialogData& data) {
        data.chosen = 2;
        return true;
    };
    ASSERT_TRUE(doc->Execute(ID_SOLUTIONS));
    EXPECT_TRUE(doc->playing);
    EXPECT_EQ(doc->play.Lurd(), "R");
    AppLanguage().m_bChinese = false;
    doc->Execute(ID_PLAY_MODE);

    // The export: each level, its title and its solutions, and it reads back as the same
    // collection. A stored solution that does not solve its level (a library edited by
    // hand) is left out.
    LibraryEntry forged;
    forged.lurd = "L";
    forged.moves = 1;
    forged.origin = "game";
    library->Add("#####\n#@$.#\n#####", forged);
    fw.saveChoices.push_back(FileChoice{Path("out.sok"), "out"});
    ASSERT_TRUE(doc->Execute(ID_EXPORT_SOLUTIONS));
    EXPECT_EQ(fw.fileRequests.back().initialName, "set-solutions.sok");
    const std::string written = test::ReadBytes(dir / "out.sok");
    EXPECT_EQ(written,
              "; 1\n\n#######\n#@$ . #\n#     #\n#######\nTitle: Room\n\nSolution 2/2\nRR\n\n"
              "; 2\n\n#####\n#@$.#\n#####\nTitle: Short\n\n");
    const std::vector<CollectionLevel> back = SplitLevels(written);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].title, "Room");
    EXPECT_EQ(back[1].title, "Short");
}

TEST_F(LibraryTest, ALibraryThatCannotBeWrittenIsToldOnceAndTheAnswerStays) {
    library = std::make_unique<SolutionLibrary>(Path("missing/solutions.sqlite"));
    doc->SetLibrary(library.get());
    OpenXsb(test::ROOM);
    fw.messages.clear();
    ASSERT_TRUE(doc->Execute(ID_METHOD4));
    EXPECT_FALSE(doc->editMode);  // the answer is installed all the same
    ASSERT_EQ(fw.messages.size(), 2u) << fw.messages[0];
    EXPECT_NE(fw.messages[1].find("cannot be opened or written"), std::string::npos)
        << fw.messages[1];
    doc->Execute(ID_EDIT_MODE);
    fw.messages.clear();
    ASSERT_TRUE(doc->Execute(ID_METHOD4_BEST_PUSH));
    EXPECT_EQ(fw.messages.size(), 1u);  // the solve's own message only
    // Both are kept in memory, the same moves once.
    EXPECT_EQ(library->Waiting(), 2u);
    EXPECT_EQ(library->Entries("#######\n#@$ . #\n#     #\n#######").size(), 1u);
}

}  // namespace
}  // namespace hm
