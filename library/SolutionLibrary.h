#pragma once
// The user's solutions library: every solution found for a level (by a solver, in play
// mode, by the optimizer) and saved play positions, kept in an SQLite file under the
// level's key (LevelKey.h). Every change is one transaction, so a crash leaves the file
// as it was before or after it. A solution that cannot be written (the file locked by
// another program, a full disk) stays waiting in memory and is written with the next
// change; a damaged file is set aside under another name, never written over, and a new
// library started in its place.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace hm {

enum class EntryKind { SOLUTION, SNAPSHOT };

struct LibraryEntry {
    EntryKind kind = EntryKind::SOLUTION;
    std::string lurd;  // the moves from the level's start, pushes in upper case
    int moves = 0;
    int pushes = 0;
    std::string origin;  // what made it: a solve method, "play", "optimizer"
    std::string date;    // "YYYY-MM-DD HH:MM:SS", UTC
};

enum class LibraryStatus {
    OK,
    LOCKED,   // another program holds the file; changes wait in memory
    DAMAGED,  // the file was not a readable library; it was set aside
    FAILED,   // the file cannot be opened or written (folder, permissions, disk)
};

class SolutionLibrary {
public:
    // Opens the library file, creating it (and nothing else) when it does not exist.
    explicit SolutionLibrary(std::string path);
    ~SolutionLibrary();
    SolutionLibrary(const SolutionLibrary&) = delete;
    SolutionLibrary& operator=(const SolutionLibrary&) = delete;

    const std::string& Path() const { return path_; }
    // What the last opening or change met; for a damaged file, where it was set aside.
    LibraryStatus Status() const { return status_; }
    const std::string& SetAsidePath() const { return setAside_; }
    // The user's message for the current status (empty for OK), in the current language.
    std::string StatusMessage() const;

    // Adds an entry for a level (an entry already kept is not added twice); every waiting
    // entry is written with it. The status tells whether all of them reached the file.
    LibraryStatus Add(const std::string& levelKey, LibraryEntry entry);
    // Entries not yet in the file. Those still waiting when the library closes are
    // written as SOK text beside it (UnsavedPath), so that no solution is lost.
    size_t Waiting() const { return waiting_.size(); }
    std::string UnsavedPath() const { return path_ + ".unsaved.sok"; }

    // A level's entries, waiting ones included: solutions by moves then pushes, then
    // snapshots newest first.
    std::vector<LibraryEntry> Entries(const std::string& levelKey);
    // The level's solution of fewest moves (then pushes), and of fewest pushes (then
    // moves).
    std::optional<LibraryEntry> BestByMoves(const std::string& levelKey);
    std::optional<LibraryEntry> BestByPushes(const std::string& levelKey);

    // Counts every change, so that a window showing library figures knows when to
    // read them again.
    int Generation() const { return generation_; }

    // The current time as entries carry it.
    static std::string Now();

private:
    struct Pending {
        std::string key;
        LibraryEntry entry;
    };
    bool Open();
    void Close();
    bool Flush();
    void WriteUnsaved() const;
    LibraryStatus StatusOf(int sqliteCode);

    std::string path_;
    sqlite3* db_ = nullptr;
    LibraryStatus status_ = LibraryStatus::OK;
    std::string setAside_;
    std::vector<Pending> waiting_;
    // When the file was last found locked: reads then skip it for a while rather than
    // wait for it once per level of a long list.
    std::chrono::steady_clock::time_point lockedAt_{};
    int generation_ = 0;
};

}  // namespace hm
