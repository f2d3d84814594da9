#include "library/SolutionLibrary.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "board/LevelCollection.h"
#include "board/Xsb.h"
#include "library/LevelKey.h"

namespace hm {
namespace {

namespace fs = std::filesystem;

class SolutionLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("hm-library-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "solutions.sqlite").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    static LibraryEntry Solution(const std::string& lurd, int pushes, const char* origin) {
        LibraryEntry entry;
        entry.lurd = lurd;
        entry.moves = static_cast<int>(lurd.size());
        entry.pushes = pushes;
        entry.origin = origin;
        return entry;
    }

    fs::path dir;
    std::string path;
};

std::string KeyOf(const std::string& text) {
    GBoard board;
    int width = 0, height = 0;
    std::string message;
    EXPECT_EQ(ReadFirstLevel(text, board, width, height, message), XSB_OK) << message;
    return LevelKey(board, width, height);
}

// The same level read from other files keeps one key; another man square is another
// level.
TEST_F(SolutionLibraryTest, TheKeyIsTheLevelsSquares) {
    const std::string key = KeyOf("#####\n#@$.#\n#####");
    EXPECT_EQ(key, "#####\n#@$.#\n#####");
    EXPECT_EQ(KeyOf("\n  #####   \r\n  #@$.#\r\n  #####\r\n"), key);
    EXPECT_EQ(KeyOf("5#|#pb.#|5#"), key);
    EXPECT_NE(KeyOf("######\n#@ $.#\n######"), KeyOf("######\n# @$.#\n######"));
}

TEST_F(SolutionLibraryTest, StoresReloadsAndKeepsTheBestByMovesAndByPushes) {
    const std::string key = KeyOf("#####\n#@$.#\n#####");
    {
        SolutionLibrary library(path);
        ASSERT_EQ(library.Status(), LibraryStatus::OK);
        EXPECT_FALSE(library.BestByMoves(key));
        EXPECT_EQ(library.Add(key, Solution("rrrRRR", 3, "play")), LibraryStatus::OK);
        EXPECT_EQ(library.Add(key, Solution("RR", 2, "method4")), LibraryStatus::OK);
        EXPECT_EQ(library.Add(key, Solution("ulrdR", 1, "optimizer")), LibraryStatus::OK);
        EXPECT_EQ(library.Add(key, Solution("RR", 2, "strong")), LibraryStatus::OK);  // kept once
        LibraryEntry snapshot = Solution("r", 0, "play");
        snapshot.kind = EntryKind::SNAPSHOT;
        EXPECT_EQ(library.Add(key, snapshot), LibraryStatus::OK);
        EXPECT_EQ(library.Add("another level", Solution("L", 1, "play")), LibraryStatus::OK);
    }
    SolutionLibrary library(path);
    const std::vector<LibraryEntry> entries = library.Entries(key);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].lurd, "RR");
    EXPECT_EQ(entries[0].origin, "method4");
    EXPECT_EQ(entries[0].date.size(), 19u);  // YYYY-MM-DD HH:MM:SS
    EXPECT_EQ(entries[1].lurd, "ulrdR");
    EXPECT_EQ(entries[2].lurd, "rrrRRR");
    EXPECT_EQ(entries[3].kind, EntryKind::SNAPSHOT);
    EXPECT_EQ(library.BestByMoves(key)->lurd, "RR");
    EXPECT_EQ(library.BestByPushes(key)->lurd, "ulrdR");
    EXPECT_EQ(library.Entries("another level").size(), 1u);
    EXPECT_TRUE(library.Entries("no such level").empty());
}

// A damaged file is set aside untouched and a new library started; nothing stored
// after it is lost.
TEST_F(SolutionLibraryTest, ADamagedFileIsSetAsideAndANewLibraryTakesTheSolutions) {
    const std::string garbage =
        "this is not a database, but someone's notes\n" + std::string(5000, 'x');
    { std::ofstream(path, std::ios::binary) << garbage; }
    SolutionLibrary library(path);
    EXPECT_EQ(library.Status(), LibraryStatus::DAMAGED);
    EXPECT_NE(library.StatusMessage().find(library.SetAsidePath()), std::string::npos);
    std::ifstream aside(library.SetAsidePath(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), garbage);
    EXPECT_EQ(library.Add("k", Solution("R", 1, "play")), LibraryStatus::OK);
    EXPECT_EQ(library.BestByMoves("k")->lurd, "R");

    // Damaged again at once (within the same second): the first copy set aside stays.
    const std::string garbage2 = "other notes\n" + std::string(5000, 'y');
    const std::string again = (dir / "again.sqlite").string();
    for (const std::string* bytes : {&garbage, &garbage2}) {
        { std::ofstream(again, std::ios::binary) << *bytes; }
        SolutionLibrary damaged(again);
        EXPECT_EQ(damaged.Status(), LibraryStatus::DAMAGED);
    }
    std::set<std::string> kept;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind("again.sqlite.damaged-", 0) == 0) {
            std::ifstream in(entry.path(), std::ios::binary);
            kept.insert(std::string(std::istreambuf_iterator<char>(in), {}));
        }
    EXPECT_EQ(kept, (std::set<std::string>{garbage, garbage2}));

    // Another program's database is not written into either.
    const std::string other = (dir / "other.sqlite").string();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES(1);", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    SolutionLibrary second(other);
    EXPECT_EQ(second.Status(), LibraryStatus::DAMAGED);
    EXPECT_TRUE(fs::exists(second.SetAsidePath()));
}

// A library another program holds keeps the solution waiting, shows it, and writes it
// once the file is free.
TEST_F(SolutionLibraryTest, ALockedFileKeepsTheSolutionWaitingUntilItIsFree) {
    SolutionLibrary library(path);
    ASSERT_EQ(library.Status(), LibraryStatus::OK);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(library.Add("k", Solution("RR", 2, "play")), LibraryStatus::LOCKED);
    EXPECT_FALSE(library.StatusMessage().empty());
    EXPECT_EQ(library.Waiting(), 1u);
    EXPECT_EQ(library.BestByMoves("k")->lurd, "RR");  // shown from memory
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(library.Add("k", Solution("R", 1, "play")), LibraryStatus::OK);
    EXPECT_EQ(library.Waiting(), 0u);
    SolutionLibrary reopened(path);
    EXPECT_EQ(reopened.Entries("k").size(), 2u);
}

// Entries still waiting when the program ends are written beside the library.
TEST_F(SolutionLibraryTest, EntriesStillWaitingAtTheEndAreWrittenBesideTheLibrary) {
    auto library = std::make_unique<SolutionLibrary>(path);
    const std::string unsaved = library->UnsavedPath();
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    LibraryEntry entry = Solution("RR", 2, "play");
    entry.date = "2027-01-02 03:04:05";
    EXPECT_EQ(library->Add("#####\n#@$.#\n#####", entry), LibraryStatus::LOCKED);
    library.reset();  // the program ends while the other one still holds the file
    sqlite3_close(holder);
    std::ifstream in(unsaved, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "#####\n#@$.#\n#####\n\nSolution 2/2 play 2027-01-02 03:04:05\nRR\n\n");
}

TEST_F(SolutionLibraryTest, AFolderThatCannotHoldTheFileIsReported) {
    auto library =
        std::make_unique<SolutionLibrary>((dir / "missing" / "solutions.sqlite").string());
    EXPECT_EQ(library->Status(), LibraryStatus::FAILED);
    EXPECT_EQ(library->Add("k", Solution("Rurd", 1, "play")), LibraryStatus::FAILED);
    EXPECT_EQ(library->Waiting(), 1u);
    EXPECT_EQ(library->Entries("k").size(), 1u);
    // Nor can the file beside it be written: the solution goes to the error stream.
    ::testing::internal::CaptureStderr();
    library.reset();
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("Solution 4/1 play"), std::string::npos) << told;
    EXPECT_NE(told.find("\nRurd\n"), std::string::npos) << told;
}

}  // namespace
}  // namespace hm
