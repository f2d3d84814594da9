#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "TestLevels.h"
#include "document/FileKind.h"
#include "document/Files.h"
#include "document/Lurd.h"

namespace hm {
namespace {

using test::DocumentFixture;

constexpr const char* COLLECTION =
    "; Three small levels\n\n"
    "#####\n#@$.#\n#####\nTitle: First\n\n"
    "######\n#@ $.#\n######\nTitle: Second\n\n"
    "####\n#@$#\n#. #\n####\nTitle: Third\n";

class OpenAnythingTest : public DocumentFixture {
protected:
    bool Open(const std::string& name, const std::string& bytes) {
        test::WriteBytes(dir / name, bytes);
        return doc->OpenAnyFile(Path(name));
    }
    std::string Xsb() const {
        std::ostringstream out;
        WriteXsb(out, doc->board);
        return out.str();
    }
};

TEST_F(OpenAnythingTest, EachKindIsToldByContentWhateverItsName) {
    // A native document, an answer file and a level, each under a misleading name.
    const GBoard room = test::Level(test::ROOM);
    std::ostringstream native;
    WriteNativeDocument(native, 2, 2, room);
    BoardArray answer;
    ASSERT_EQ(ReplayLurd(answer, room, "RR").code, LURD_OK);
    std::ostringstream answerFile;
    WriteAnswerFile(answerFile, -1, -1, answer);
    ResetBoardSize();
    EXPECT_EQ(DetectFileKind(native.str()), FileKind::NATIVE_DOCUMENT);
    EXPECT_EQ(DetectFileKind(answerFile.str()), FileKind::ANSWER_FILE);
    EXPECT_EQ(DetectFileKind(COLLECTION), FileKind::LEVEL_TEXT);
    EXPECT_EQ(DetectFileKind("; nothing here\n"), FileKind::UNKNOWN);

    ASSERT_TRUE(Open("native.xsb", native.str()));
    EXPECT_TRUE(doc->editMode);
    EXPECT_EQ(doc->peopleDestX, 2);
    EXPECT_EQ(doc->GetPathName(), Path("native.xsb"));
    EXPECT_TRUE(doc->board.Equals(room));

    ASSERT_TRUE(Open("answer.txt", answerFile.str()));
    EXPECT_FALSE(doc->editMode);          // as Load answer: answer mode at step 0
    EXPECT_EQ(doc->answer.GetSize(), 3);  // the start and one state per push
    EXPECT_EQ(doc->GetTitle(), "answer");
    EXPECT_TRUE(doc->GetPathName().empty());

    ASSERT_TRUE(Open("level.Slv", test::ROOM));
    EXPECT_TRUE(doc->editMode);
    EXPECT_EQ(doc->GetTitle(), "level");
    EXPECT_TRUE(doc->board.Equals(room));
    EXPECT_EQ(doc->LastOpenedPath(), Path("level.Slv"));
    EXPECT_EQ(doc->OpenedFileCount(), 3);

    // Level text of other programs, after a byte order mark, opens as its level; the
    // xsb command's own reader stops at the mark, as it stops at any other byte.
    const std::string marked = "\xEF\xBB\xBF#######|#@--$.#|#######";
    ASSERT_TRUE(Open("other.txt", marked));
    EXPECT_EQ(Xsb(), "#######\r\n#@  $.#\r\n#######");
    test::WriteBytes(dir / "marked.xsb", marked);
    fw.openChoices.push_back(FileChoice{Path("marked.xsb"), "marked"});
    doc->Execute(ID_OPEN_XSB);
    EXPECT_EQ(fw.messages.back(), "The height is only one line.");
    EXPECT_EQ(Xsb(), "#######\r\n#@  $.#\r\n#######");

    // The Open command's chooser names each kind and opens by content too.
    fw.openChoices.push_back(FileChoice{Path("answer.txt"), "answer"});
    ASSERT_TRUE(doc->Execute(ID_FILE_OPEN));
    EXPECT_FALSE(doc->editMode);
    EXPECT_NE(fw.fileRequests.back().filter.find("Level text (*.xsb;*.sok;*.txt)"),
              std::string::npos);
    EXPECT_NE(fw.fileRequests.back().filter.find("Answer files (*.Slv;*.sol)"), std::string::npos);
}

TEST_F(OpenAnythingTest, MovesTextOpensAsTheAnswerOfTheLevelOnScreen) {
    ASSERT_TRUE(Open("set.sok", COLLECTION));
    // Answer text as other programs write it: the block of moves it gives, or none.
    const struct {
        const char* text;
        const char* moves;
    } cases[] = {
        {"RR\n", "RR"},
        {"\xEF\xBB\xBF"
         "2(r)\r\n",
         "2(r)\r"},
        {"12 34\n", nullptr},  // no move in it
        {"Solution: R\n", nullptr},
        {"Title: First\nSolution\n1R\n", "1R"},
        {"; from another program\r\n\r\nSolution (moves)\r\nrR\r\nR\r\n\r\n", "rR\r\nR\r"},
        {"Author: A. Player\nComment: short\n\nR\n\nR\n; done\nDate created: today\n", "R\n\nR"},
        {"Solution\nR\nSolution\nR\n", nullptr},  // a second answer
        {"Solution\nSolution (pushes)\nR\n", nullptr},
        {"R\n; between\nR\n", nullptr},                 // two blocks of moves
        {"Title: x\nplease push right\nR\n", nullptr},  // free text
        {"Title: only\n", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<std::string_view> moves = AnswerTextMoves(c.text);
        EXPECT_EQ(moves.has_value(), c.moves != nullptr) << c.text;
        if (moves && c.moves) {
            EXPECT_EQ(*moves, c.moves) << c.text;
        }
        EXPECT_EQ(DetectFileKind(c.text), c.moves ? FileKind::LURD_TEXT : FileKind::UNKNOWN)
            << c.text;
    }

    ASSERT_TRUE(Open("first.sol",
                     "\xEF\xBB\xBF"
                     "1R\r\n"));
    EXPECT_FALSE(doc->editMode);
    EXPECT_EQ(doc->answer.GetSize(), 2);           // the start and the one push
    EXPECT_EQ(doc->collection.levels.size(), 3u);  // still the collection's level
    EXPECT_EQ(doc->collection.current, 0);
    // Pasted moves are read the same way.
    doc->Execute(ID_EDIT_MODE);
    fw.clipboard = "1R\n";
    ASSERT_TRUE(doc->Execute(ID_EDIT_PASTE));
    EXPECT_FALSE(doc->editMode);
    EXPECT_EQ(doc->answer.GetSize(), 2);
    EXPECT_EQ(doc->collection.current, 0);

    // With a title and a header line, from the open command and from Load answer.
    doc->Execute(ID_EDIT_MODE);
    ASSERT_TRUE(Open("titled.sol", "Title: First\r\nSolution (moves)\r\nR\r\n"));
    EXPECT_EQ(doc->answer.GetSize(), 2);
    doc->Execute(ID_EDIT_MODE);
    fw.openChoices.push_back(FileChoice{Path("titled.sol"), "titled"});
    ASSERT_TRUE(doc->Execute(ID_LOAD_ANSWER));
    EXPECT_FALSE(doc->editMode);
    EXPECT_EQ(doc->answer.GetSize(), 2);
    const size_t shown = fw.messages.size();
    EXPECT_FALSE(Open("notes.txt", "Title: First\nplease push right\nR\n"));
    ASSERT_EQ(fw.messages.size(), shown + 1);
    EXPECT_EQ(fw.messages.back(), "No level, document or answer was found in the file.");
    EXPECT_EQ(doc->answer.GetSize(), 2);

    // Moves that do not fit the level: the reader's message, the answer as it was.
    EXPECT_FALSE(Open("bad.txt", "LLLL"));
    EXPECT_EQ(fw.messages.back(), "Error happened at No.1th char: L");
    EXPECT_EQ(doc->answer.GetSize(), 2);
}

TEST_F(OpenAnythingTest, CollectionsOpenLevelByLevel) {
    ASSERT_TRUE(Open("set.sok", COLLECTION));
    ASSERT_EQ(doc->collection.levels.size(), 3u);
    EXPECT_EQ(doc->collection.levels[1].title, "Second");
    EXPECT_EQ(doc->collection.current, 0);
    EXPECT_EQ(doc->GetTitle(), "set #1");
    EXPECT_EQ(BoardWidth, 5);
    EXPECT_FALSE(doc->IsEnabled(ID_PREVIOUS_LEVEL));

    ASSERT_TRUE(doc->Execute(ID_NEXT_LEVEL));
    EXPECT_EQ(doc->GetTitle(), "set #2");
    EXPECT_EQ(Xsb(), "######\r\n#@ $.#\r\n######");
    ASSERT_TRUE(doc->OpenCollectionLevel(2));
    EXPECT_EQ(BoardHeight, 4);
    EXPECT_FALSE(doc->IsEnabled(ID_NEXT_LEVEL));
    ASSERT_TRUE(doc->Execute(ID_PREVIOUS_LEVEL));
    EXPECT_EQ(doc->collection.current, 1);

    // A changed level asks before it is left; Cancel keeps it.
    doc->tool = TOOL_BOX;
    doc->ApplyTool(2, 1, false);
    fw.saveChangesAnswers.push_back(SaveChoice::CANCEL);
    EXPECT_FALSE(doc->OpenCollectionLevel(0));
    EXPECT_EQ(doc->collection.current, 1);
    EXPECT_TRUE(doc->IsModified());

    // Another kind of file ends the collection.
    std::ostringstream native;
    WriteNativeDocument(native, -1, -1, doc->board);
    doc->SetModifiedFlag(false);
    ASSERT_TRUE(Open("doc", native.str()));
    EXPECT_TRUE(doc->collection.levels.empty());
    EXPECT_FALSE(doc->IsEnabled(ID_NEXT_LEVEL));
    // So do a level opened by the xsb command and an answer file loaded by Load answer.
    for (const int command : {ID_OPEN_XSB, ID_LOAD_ANSWER}) {
        ASSERT_TRUE(Open("set.sok", COLLECTION));
        ASSERT_EQ(doc->collection.levels.size(), 3u);
        if (command == ID_OPEN_XSB) {
            test::WriteBytes(dir / "one.xsb", "#####\n#@$.#\n#####\n");
            fw.openChoices.push_back(FileChoice{Path("one.xsb"), "one"});
        } else {
            std::ostringstream answer;
            BoardArray states;
            ASSERT_EQ(ReplayLurd(states, doc->board, "R").code, LURD_OK);
            WriteAnswerFile(answer, -1, -1, states);
            test::WriteBytes(dir / "one.Slv", answer.str());
            fw.openChoices.push_back(FileChoice{Path("one.Slv"), "one"});
        }
        ASSERT_TRUE(doc->Execute(command));
        EXPECT_EQ(doc->GetTitle(), "one");
        EXPECT_TRUE(doc->collection.levels.empty()) << command;
        EXPECT_FALSE(doc->IsEnabled(ID_NEXT_LEVEL));
    }
}

TEST_F(OpenAnythingTest, BadFilesAndLevelsLeaveTheDocumentAsItWas) {
    std::string tall;
    for (int i = 0; i < 61; ++i) tall += "# #\n";
    OpenXsb(test::ROOM, "room");
    const std::string before = Xsb();
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    };
    const Case cases[] = {
        {"no level", "; only comments\nTitle: none\n",
         "No level, document or answer was found in the file."},
        {"binary",
         std::string("\x7f"
                     "ELF\0\0\0",
                     7),
         "The file has an unexpected format: not a Haulmark document"},
        {"first level too high", "; tall\n" + tall + "\n###\n#@#\n###", "The height is too large."},
        {"first level too wide", "#" + std::string(60, ' ') + "#\n###", "The width is too large."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fw.messages.clear();
        EXPECT_FALSE(Open("bad.xsb", c.bytes));
        ASSERT_EQ(fw.messages.size(), 1u);
        EXPECT_EQ(fw.messages[0], c.message);
        EXPECT_EQ(Xsb(), before);
        EXPECT_EQ(doc->GetTitle(), "room");
        EXPECT_TRUE(doc->collection.levels.empty());
    }
    // A file that vanished since it was listed.
    fw.messages.clear();
    EXPECT_FALSE(doc->OpenAnyFile(Path("gone.xsb")));
    EXPECT_EQ(fw.messages, std::vector<std::string>{"Failed to open input file."});

    // A bad level later in a collection is refused when it is opened.
    ASSERT_TRUE(Open("set.xsb", "###\n#@#\n###\n\n" + tall));
    fw.messages.clear();
    doc->Execute(ID_NEXT_LEVEL);
    EXPECT_EQ(fw.messages, std::vector<std::string>{"The height is too large."});
    EXPECT_EQ(doc->collection.current, 0);
    EXPECT_EQ(BoardHeight, 3);

    // Chinese wording.
    AppLanguage().m_bChinese = true;
    fw.messages.clear();
    Open("bad.xsb", "no level\n");
    EXPECT_EQ(fw.messages.back(), "文件中没有找到关卡、文档或解法。");
}

TEST_F(OpenAnythingTest, ClipboardRoundTripAndRefusals) {
    OpenXsb(test::ROOM, "room");
    ASSERT_TRUE(doc->Execute(ID_EDIT_COPY));
    EXPECT_EQ(fw.clipboard, Xsb());
    const GBoard copied = doc->board;

    doc->Execute(ID_FILE_NEW);
    ASSERT_TRUE(doc->Execute(ID_EDIT_PASTE));
    EXPECT_TRUE(doc->board.Equals(copied));
    EXPECT_EQ(BoardWidth, 7);
    EXPECT_EQ(doc->history.GetSize(), 1);
    EXPECT_TRUE(doc->IsModified());  // stored nowhere yet
    EXPECT_EQ(fw.clipboard, Xsb());  // copy and paste give the same text

    // The first level of a collection on the clipboard.
    fw.clipboard = COLLECTION;
    doc->SetModifiedFlag(false);
    ASSERT_TRUE(doc->Execute(ID_EDIT_PASTE));
    EXPECT_EQ(Xsb(), "#####\r\n#@$.#\r\n#####");
    doc->SetModifiedFlag(false);

    // Bad text: the reader's message, nothing changed.
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"empty (or not text)", "", "The clipboard holds no level text."},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "The height is only one line."},
        {"a line of text", "hello", "The height is only one line."},
        {"too wide", std::string(61, '#') + "\n#", "The width is too large."},
        {"a bad square", "#####|#@$x#|#####",
         "Line 1, character 10 ('x') cannot be read as a square of a level."},
    };
    const std::string before = Xsb();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fw.clipboard = c.text;
        fw.messages.clear();
        doc->Execute(ID_EDIT_PASTE);
        EXPECT_EQ(fw.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(Xsb(), before);
        EXPECT_FALSE(doc->IsModified());
    }
}

}  // namespace
}  // namespace hm
