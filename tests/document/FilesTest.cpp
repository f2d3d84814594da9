#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "TestLevels.h"
#include "document/AtomicFile.h"
#include "document/Files.h"
#include "document/LurdCommands.h"
#include "solver4/SearchCore.h"

namespace hm {
namespace {

using test::DocumentFixture;
using test::ReadBytes;
using test::WriteBytes;

std::string Int32(int32_t value) {
    uint32_t bits = static_cast<uint32_t>(value);
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((bits >> (8 * i)) & 0xFF);
    return bytes;
}

// A board record as the files hold it.
std::string Record(int width, int height, const std::string& cells, int manX, int manY) {
    return Int32(height) + Int32(width) + cells + Int32(manX) + Int32(manY);
}

const std::string HEADER = std::string("\x0e") + "BOX_SOLVE_FILE";

class FilesTest : public DocumentFixture {
protected:
    // Everything a failed read must leave as it was.
    struct Snapshot {
        int width, height;
        GBoard board;
        bool editMode;
        int answerSize, step, destX, destY, historySize;
        std::string title, path;
    };
    Snapshot Take() const {
        return {BoardWidth,       BoardHeight,           doc->board,
                doc->editMode,    doc->answer.GetSize(), doc->step,
                doc->peopleDestX, doc->peopleDestY,      doc->history.GetSize(),
                doc->GetTitle(),  doc->GetPathName()};
    }
    void ExpectUnchanged(const Snapshot& s, const std::string& what) const {
        EXPECT_EQ(BoardWidth, s.width) << what;
        EXPECT_EQ(BoardHeight, s.height) << what;
        EXPECT_TRUE(doc->board.Equals(s.board)) << what;
        EXPECT_EQ(doc->editMode, s.editMode) << what;
        EXPECT_EQ(doc->answer.GetSize(), s.answerSize) << what;
        EXPECT_EQ(doc->step, s.step) << what;
        EXPECT_EQ(doc->peopleDestX, s.destX) << what;
        EXPECT_EQ(doc->peopleDestY, s.destY) << what;
        EXPECT_EQ(doc->history.GetSize(), s.historySize) << what;
        EXPECT_EQ(doc->GetTitle(), s.title) << what;
        EXPECT_EQ(doc->GetPathName(), s.path) << what;
    }
    void ChooseOpen(const std::string& name) {
        fw.openChoices.push_back(FileChoice{Path(name), "t"});
    }
    void ChooseSave(const std::string& name) {
        fw.saveChoices.push_back(FileChoice{Path(name), "t"});
    }
};

// 5 x 3: wall row; wall, man, box, goal, wall; wall row.
const char* SMALL = "#####\n#@$.#\n#####";
const std::string SMALL_CELLS = std::string("\x01\x01\x01\x01\x01", 5) +
                                std::string("\x01\x10\x20\x40\x01", 5) +
                                std::string("\x01\x01\x01\x01\x01", 5);

TEST_F(FilesTest, NativeFileIsByteExactAndReadsBack) {
    OpenXsb(SMALL);
    doc->peopleDestX = 2;  // set directly: the level is too small for the tool
    doc->peopleDestY = 1;
    ChooseSave("small.hmd");
    ASSERT_TRUE(doc->Execute(ID_FILE_SAVE_AS));
    std::string expected = "KRVA" + Int32(2) + Int32(1) + Record(5, 3, SMALL_CELLS, 1, 1);
    ASSERT_EQ(expected.size(), 43u);
    EXPECT_EQ(ReadBytes(Path("small.hmd")), expected);
    EXPECT_EQ(doc->GetPathName(), Path("small.hmd"));
    EXPECT_EQ(doc->GetTitle(), "small");
    EXPECT_FALSE(doc->IsModified());

    // Read back into a fresh document of another size.
    doc = std::make_unique<CTolvaneDoc>();
    ResetBoardSize();
    doc->OnNewDocument();
    LoadLurd("");  // answer mode, to see that opening returns to edit mode
    ChooseOpen("small.hmd");
    ASSERT_TRUE(doc->Execute(ID_FILE_OPEN));
    EXPECT_EQ(BoardWidth, 5);
    EXPECT_EQ(BoardHeight, 3);
    EXPECT_TRUE(doc->editMode);
    EXPECT_EQ(doc->board.manX, 1);
    EXPECT_EQ(doc->board.At(2, 1), CELL_BOX);
    EXPECT_EQ(doc->peopleDestX, 2);
    EXPECT_EQ(doc->history.GetSize(), 1);
    // Saving again gives the same bytes.
    ASSERT_TRUE(doc->Execute(ID_FILE_SAVE));
    EXPECT_EQ(ReadBytes(Path("small.hmd")), expected);
}

TEST_F(FilesTest, AnswerFileIsByteExactAndReadsBack) {
    OpenXsb(test::ROOM, "room");
    LoadLurd("RR");
    ASSERT_EQ(doc->answer.GetSize(), 3);
    ChooseSave("room.Slv");
    ASSERT_TRUE(doc->Execute(ID_SAVE_ANSWER));
    EXPECT_EQ(fw.fileRequests.back().initialName, ".Slv");  // never saved natively
    std::string bytes = ReadBytes(Path("room.Slv"));
    ASSERT_EQ(bytes.size(), 27u + 3u * (16u + 7u * 4u));
    std::string expected = HEADER + Int32(-1) + Int32(-1) + Int32(3);
    std::ostringstream states;
    for (int i = 0; i < 3; ++i) {
        const GBoard& s = doc->answer.GetAt(i);
        std::string cells;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 7; ++x) cells += static_cast<char>(s.At(x, y));
        expected += Record(7, 4, cells, s.manX, s.manY);
    }
    EXPECT_EQ(bytes, expected);

    // Loading it into a fresh document: answer mode at step 0, the first state as the
    // level in editing form, the answer file's title and no path name.
    BoardArray saved;
    saved.Copy(doc->answer);
    doc = std::make_unique<CTolvaneDoc>();
    doc->SetPathName("/somewhere/level.hmd");
    fw.openChoices.push_back(FileChoice{Path("room.Slv"), "room"});
    ASSERT_TRUE(doc->Execute(ID_LOAD_ANSWER));
    EXPECT_EQ(fw.fileRequests.back().initialName, "/somewhere/level.hmd.Slv");
    // Other programs' .sol moves files are offered beside the answer files.
    EXPECT_NE(fw.fileRequests.back().filter.find("(*.txt;*.sol)|*.txt;*.sol"), std::string::npos);
    EXPECT_FALSE(doc->editMode);
    EXPECT_EQ(doc->step, 0);
    ASSERT_EQ(doc->answer.GetSize(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(doc->answer.GetAt(i).Equals(saved.GetAt(i)));
    EXPECT_TRUE(doc->board.Equals(test::Level(test::ROOM)));
    EXPECT_EQ(doc->GetTitle(), "room");
    EXPECT_EQ(doc->GetPathName(), "");
    ASSERT_TRUE(doc->Execute(ID_SAVE_ANSWER));  // and it saves to the same bytes
    EXPECT_EQ(fw.messages, std::vector<std::string>{});
}

TEST_F(FilesTest, BadFilesAreRefusedAndLeaveTheDocumentUnchanged) {
    const std::string room = test::ROOM;
    const std::string goodState = Record(5, 3, SMALL_CELLS, 1, 1);
    const std::string native = "KRVA" + Int32(-1) + Int32(-1) + goodState;
    auto answer = [&](int count, const std::string& states) {
        return HEADER + Int32(-1) + Int32(-1) + Int32(count) + states;
    };
    struct Case {
        const char* what;
        int command;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"native: wrong magic", ID_FILE_OPEN, "AVRK" + native.substr(4),
         "The file has an unexpected format: not a Haulmark document"},
        {"native: ends early", ID_FILE_OPEN, native.substr(0, native.size() - 1),
         "Unexpected end of file: the file is incomplete."},
        {"native: empty", ID_FILE_OPEN, "", "Unexpected end of file: the file is incomplete."},
        {"native: destination outside", ID_FILE_OPEN, "KRVA" + Int32(9) + Int32(1) + goodState,
         "The destination of people lies outside the level."},
        {"answer: another header", ID_LOAD_ANSWER,
         std::string("\x0e") + "BOX_SOLVE_FILF" + answer(1, goodState).substr(15),
         "Unknown file format."},
        {"answer: empty", ID_LOAD_ANSWER, "", "Unexpected end of file: the file is incomplete."},
        {"answer: count 0", ID_LOAD_ANSWER, answer(0, ""), "The answer file holds no states."},
        {"answer: count -1", ID_LOAD_ANSWER, answer(-1, goodState),
         "The answer file holds no states."},
        {"answer: width 0", ID_LOAD_ANSWER, answer(1, Record(0, 3, "", 1, 1)), ""},
        {"answer: height 61", ID_LOAD_ANSWER, answer(1, Int32(61) + Int32(5)), ""},
        {"answer: sizes differ", ID_LOAD_ANSWER,
         answer(2, goodState + Record(3, 5, SMALL_CELLS, 1, 1)),
         "The states of the answer file differ in size."},
        {"answer: man outside", ID_LOAD_ANSWER, answer(1, Record(5, 3, SMALL_CELLS, 5, 1)), ""},
        {"answer: no man", ID_LOAD_ANSWER, answer(1, Record(5, 3, SMALL_CELLS, -1, -1)),
         "A state of the answer file has no valid man square."},
        {"answer: truncated", ID_LOAD_ANSWER, answer(3, goodState + goodState),
         "Unexpected end of file: the file is incomplete."},
        {"answer: huge count, short file", ID_LOAD_ANSWER, answer(0x7FFFFFFF, goodState),
         "Unexpected end of file: the file is incomplete."},
    };
    // A document with something to lose: an edited level in answer mode at step 1.
    OpenXsb(room, "room");
    doc->tool = TOOL_DEST_OF_PEOPLE;
    doc->ApplyTool(3, 2, false);
    LoadLurd("RR");
    doc->Execute(ID_NEXT);
    doc->SetModifiedFlag(false);
    for (const auto& c : cases) {
        WriteBytes(Path("bad"), c.bytes);
        ChooseOpen("bad");
        Snapshot before = Take();
        fw.messages.clear();
        doc->editMode = c.command == ID_FILE_OPEN ? true : before.editMode;
        before.editMode = doc->editMode;
        ASSERT_TRUE(doc->Execute(c.command)) << c.what;
        ASSERT_EQ(fw.messages.size(), 1u) << c.what;
        if (!c.message.empty()) {
            EXPECT_EQ(fw.messages[0], c.message) << c.what;
        }
        ExpectUnchanged(before, c.what);
        doc->editMode = false;
    }
    // A file that cannot be opened at all.
    fw.messages.clear();
    ChooseOpen("missing");
    doc->Execute(ID_LOAD_ANSWER);
    EXPECT_EQ(fw.messages, std::vector<std::string>{"Failed to open input file."});
    // A file past the size limit (sparse here) is refused without being read.
    WriteBytes(Path("huge"), answer(1, goodState));
    std::filesystem::resize_file(Path("huge"), MAX_INPUT_FILE_BYTES + 1);
    for (int command : {ID_FILE_OPEN, ID_LOAD_ANSWER, ID_OPEN_XSB}) {
        fw.messages.clear();
        doc->editMode = true;
        Snapshot before = Take();
        ChooseOpen("huge");
        doc->Execute(command);
        EXPECT_EQ(fw.messages, std::vector<std::string>{"The file is too large to open."});
        ExpectUnchanged(before, "huge file");
    }
}

TEST_F(FilesTest, XsbOpenClearsDestinationAndPathAndSavesRoundTrip) {
    doc->tool = TOOL_DEST_OF_PEOPLE;
    doc->ApplyTool(3, 3, false);
    doc->SetPathName(Path("doc.hmd"));
    doc->SetModifiedFlag(false);
    OpenXsb("#####\n#@$.#\n#@  #\n#####", "two");  // two men: the later one stays
    EXPECT_FALSE(doc->HasPeopleDestination());
    EXPECT_EQ(doc->GetPathName(), "");
    EXPECT_EQ(doc->GetTitle(), "two");
    EXPECT_EQ(doc->board.manX, 1);
    EXPECT_EQ(doc->board.manY, 2);
    EXPECT_EQ(doc->board.At(1, 1), CELL_FLOOR);

    ChooseSave("out.xsb");
    ASSERT_TRUE(doc->Execute(ID_SAVE_XSB));
    EXPECT_EQ(ReadBytes(Path("out.xsb")), "#####\r\n# $.#\r\n#@  #\r\n#####");
    EXPECT_EQ(fw.fileRequests.back().initialName, ".xsb");

    // A refused level text leaves everything as it was.
    Snapshot before = Take();
    WriteBytes(Path("bad.xsb"), ";comment\n####");
    fw.openChoices.push_back(FileChoice{Path("bad.xsb"), "bad"});
    ASSERT_TRUE(doc->Execute(ID_OPEN_XSB));
    EXPECT_EQ(fw.messages.back(), "The height is only one line.");
    ExpectUnchanged(before, "bad level text");
}

TEST_F(FilesTest, FailedSavesAreReportedAndKeepTheOldFile) {
    OpenXsb(test::ROOM);
    // A folder that does not exist: no temporary file can be made.
    ChooseSave("missing/out.xsb");
    doc->Execute(ID_SAVE_XSB);
    EXPECT_EQ(fw.messages.back(), "Failed to open output file.");

    // A device is written as it stands: one that refuses the bytes (a full disk) fails
    // the save, one that takes them saves; neither is replaced by a plain file. Devices
    // of our own in the scratch folder, where the process may make them.
    if (::mknod(Path("full").c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0 &&
        ::mknod(Path("null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
        fw.messages.clear();
        ChooseSave("full");
        doc->Execute(ID_SAVE_XSB);
        ASSERT_FALSE(fw.messages.empty());
        EXPECT_EQ(fw.messages.back(), "Failed to open output file.");
        ChooseSave("null");
        const size_t shown = fw.messages.size();
        doc->Execute(ID_SAVE_XSB);
        EXPECT_EQ(fw.messages.size(), shown);
        for (const char* device : {"full", "null"})
            EXPECT_TRUE(std::filesystem::is_character_file(Path(device))) << device;
    }
    ChooseSave("missing/out.hmd");
    doc->Execute(ID_FILE_SAVE_AS);
    EXPECT_EQ(fw.messages.back(), "Failed to save the document.");
    EXPECT_TRUE(doc->GetPathName().empty());
    LoadLurd("RR");
    ChooseSave("missing/out.Slv");
    doc->Execute(ID_SAVE_ANSWER);
    EXPECT_EQ(fw.messages.back(), "Failed to open output file.");

    // A writer that fails half-way leaves the old file and no temporary file behind.
    WriteBytes(Path("keep"), "old content");
    bool saved = WriteFileAtomically(Path("keep"), [](std::ostream& out) {
        out << "half";
        throw std::runtime_error("disk full");
    });
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadBytes(Path("keep")), "old content");
    for (auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
}

// Saving over a file keeps what the file was: its permission bits, the symbolic link
// that names it; and a temporary file a killed save of it left behind goes.
TEST_F(FilesTest, SavingOverAFileKeepsItsModeAndLinkAndClearsLeftovers) {
    const auto save = [&](const std::string& name, const std::string& text) {
        return WriteFileAtomically(Path(name), [&](std::ostream& out) { out << text; });
    };
    namespace fs = std::filesystem;
    for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                                 fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read}) {
        WriteBytes(Path("private.xsb"), "old");
        fs::permissions(Path("private.xsb"), mode);
        ASSERT_TRUE(save("private.xsb", "new"));
        EXPECT_EQ(fs::status(Path("private.xsb")).permissions(), mode);
        EXPECT_EQ(ReadBytes(Path("private.xsb")), "new");
    }

    fs::create_directory(dir / "real");
    WriteBytes(dir / "real" / "level.xsb", "old");
    fs::create_symlink("real/level.xsb", dir / "link.xsb");
    fs::create_symlink("link.xsb", dir / "link2.xsb");
    ASSERT_TRUE(save("link2.xsb", "through two links"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.xsb"));
    EXPECT_TRUE(fs::is_symlink(dir / "link2.xsb"));
    EXPECT_EQ(ReadBytes(dir / "real" / "level.xsb"), "through two links");

    // A process that has ended, and one that runs (the first process never ends).
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child);
    WriteBytes(Path("keep.xsb"), "old");
    for (const std::string& name :
         std::vector<std::string>{"keep.xsb.tmp-" + dead + "-0", "keep.xsb.tmp-1-3",
                                  "other.xsb.tmp-" + dead + "-0", "keep.xsb.tmp-notes"})
        WriteBytes(Path(name), "left");
    ASSERT_TRUE(save("keep.xsb", "new"));
    EXPECT_FALSE(fs::exists(Path("keep.xsb.tmp-" + dead + "-0")));
    EXPECT_TRUE(fs::exists(Path("keep.xsb.tmp-1-3")));  // perhaps being written now
    EXPECT_TRUE(fs::exists(Path("other.xsb.tmp-" + dead + "-0")));
    EXPECT_TRUE(fs::exists(Path("keep.xsb.tmp-notes")));
    EXPECT_EQ(ReadBytes(Path("keep.xsb")), "new");
}

TEST_F(FilesTest, LurdLoadMessagesAndExport) {
    OpenXsb(test::ROOM, "room");
    struct Case {
        const char* text;
        const char* message;  // empty: none
        bool installed;
    } cases[] = {
        {"RR", "", true},
        {"dR\n\nx", "Error happened at No.5th char: x", false},
        {"R", "Answer successfully loaded, but at last not all the boxes are on the destination.",
         true},
    };
    for (const auto& c : cases) {
        doc->Execute(ID_EDIT_MODE);
        doc->answer.RemoveAll();
        fw.messages.clear();
        LoadLurd(c.text);
        EXPECT_EQ(fw.messages.empty() ? "" : fw.messages[0], std::string(c.message)) << c.text;
        EXPECT_EQ(!doc->editMode, c.installed) << c.text;
        EXPECT_FALSE(doc->IsModified()) << c.text;
    }
    // A validation code: the level has no goal.
    AppLanguage().m_bChinese = true;
    OpenXsb("#####\n#@$ #\n#####", "nogoal");
    fw.messages.clear();
    LoadLurd("R");
    EXPECT_EQ(fw.messages, std::vector<std::string>{"没有设定目标点。"});
    EXPECT_TRUE(doc->editMode);
    AppLanguage().m_bChinese = false;

    // An answer that would outgrow the memory budget (each state is a whole board) is
    // refused: a text by its count before it is built, a file as out of memory.
    WriteBytes(Path("answer"),
               HEADER + Int32(-1) + Int32(-1) + Int32(1) + Record(5, 3, SMALL_CELLS, 1, 1));
    OpenXsb(test::ROOM, "room");
    MemoryBudget::Instance().SetLimit(int64_t{1} << 20);
    for (int command : {ID_LOAD_LURD, ID_LOAD_ANSWER}) {
        doc->Execute(ID_EDIT_MODE);
        fw.messages.clear();
        Snapshot before = Take();
        if (command == ID_LOAD_LURD) {
            LoadLurd("RR");
        } else {
            ChooseOpen("answer");
            doc->Execute(ID_LOAD_ANSWER);
        }
        EXPECT_EQ(fw.messages,
                  std::vector<std::string>{
                      command == ID_LOAD_LURD
                          ? AnswerTooLongMessage(2)
                          : "Out of memory. Please save and then restart the program."});
        ExpectUnchanged(before, "budget");
    }
    MemoryBudget::Instance().SetLimit(0);

    // Export: a short text in the dialog.
    OpenXsb(test::ROOM, "room");
    LoadLurd("RdrruLL");  // push, walk round, push back: a run of two
    ASSERT_TRUE(doc->Execute(ID_EXPORT_LURD));
    ASSERT_EQ(fw.viewedLurd.size(), 1u);
    EXPECT_EQ(fw.viewedLurd[0], "RdrruLL");

    // An answer whose step moves two boxes is refused.
    GBoard twoBoxes = doc->answer.GetAt(0);
    twoBoxes.At(2, 2) = CELL_BOX;
    doc->answer.Add(twoBoxes);
    doc->Execute(ID_EXPORT_LURD);
    EXPECT_EQ(fw.messages.back(),
              "This answer cannot be converted: step 4 is not a push of one box.");
}

TEST_F(FilesTest, LongLurdTextsGoToAFile) {
    // A wide room: the box crosses it and back, again and again, so the text passes the
    // dialog's limit of 10240 letters (118 letters a round).
    std::string xsb = std::string(60, '#') + "\n#@$" + std::string(55, ' ') + ".#\n#" +
                      std::string(58, ' ') + "#\n" + std::string(60, '#');
    OpenXsb(xsb, "wide");
    // Build the answer directly: push right 55, then back left 55, a hundred times.
    BoardArray answer;
    GBoard state = doc->board;
    state.Normalize();
    answer.Add(state);
    for (int i = 0; i < 100; ++i) {
        for (bool right : {true, false}) {
            GBoard next = state;
            int from = right ? 2 : 57, to = right ? 57 : 2;
            next.At(from, 1) &= static_cast<uint8_t>(~CELL_BOX);
            next.At(to, 1) |= CELL_BOX;
            answer.Add(next);
            state = next;
        }
    }
    doc->InstallAnswer(std::move(answer));
    ChooseSave("long.txt");
    ASSERT_TRUE(doc->Execute(ID_EXPORT_LURD));
    EXPECT_TRUE(fw.viewedLurd.empty());
    std::string text = ReadBytes(Path("long.txt"));
    EXPECT_GE(text.size(), 10240u);
    EXPECT_EQ(fw.fileRequests.back().initialName, ".txt");

    // A failed write says so.
    ChooseSave("missing/long.txt");
    doc->Execute(ID_EXPORT_LURD);
    EXPECT_EQ(fw.messages.back(), "Failed to write answer to file.");
}

}  // namespace
}  // namespace hm
