#include "library/SolutionLibrary.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "framework/Language.h"

namespace hm {

namespace {

// Marks a file as this program's library, so that another program's database at the
// same place is set aside rather than written into.
constexpr int APPLICATION_ID = 0x484D534C;  // "HMSL"

constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS levels("
    " id INTEGER PRIMARY KEY, squares TEXT NOT NULL UNIQUE);"
    "CREATE TABLE IF NOT EXISTS entries("
    " id INTEGER PRIMARY KEY, level INTEGER NOT NULL REFERENCES levels(id),"
    " kind INTEGER NOT NULL, lurd TEXT NOT NULL, moves INTEGER NOT NULL,"
    " pushes INTEGER NOT NULL, origin TEXT NOT NULL, date TEXT NOT NULL,"
    " UNIQUE(level, kind, lurd));";

// A prepared statement, finalized on every way out.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        code_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return code_ == SQLITE_OK; }
    int Code() const { return code_; }
    void Bind(int index, const std::string& text) {
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    void Bind(int index, int value) { sqlite3_bind_int(stmt_, index, value); }
    // SQLITE_ROW, SQLITE_DONE or the error.
    int Step() { return code_ = sqlite3_step(stmt_); }
    void Reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    int Int(int column) const { return sqlite3_column_int(stmt_, column); }
    std::string Text(int column) const {
        const unsigned char* text = sqlite3_column_text(stmt_, column);
        return text ? std::string(reinterpret_cast<const char*>(text),
                                  static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                    : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int code_ = SQLITE_OK;
};

// The single integer a pragma answers, or the error code negated.
int PragmaInt(sqlite3* db, const char* sql) {
    Statement statement(db, sql);
    if (!statement.Ok()) return -statement.Code();
    const int step = statement.Step();
    if (step == SQLITE_ROW) return statement.Int(0);
    return step == SQLITE_DONE ? 0 : -step;
}

bool IsDamage(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool IsLock(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool Before(const LibraryEntry& a, const LibraryEntry& b) {
    if (a.kind != b.kind) return a.kind == EntryKind::SOLUTION;
    if (a.kind == EntryKind::SNAPSHOT) return a.date > b.date;
    if (a.moves != b.moves) return a.moves < b.moves;
    return a.pushes < b.pushes;
}

}  // namespace

SolutionLibrary::SolutionLibrary(std::string path) : path_(std::move(path)) {
    Open();
}

SolutionLibrary::~SolutionLibrary() {
    if (!Flush()) WriteUnsaved();
    Close();
}

void SolutionLibrary::WriteUnsaved() const {
    // Appended, so that the entries of earlier runs stay; each level with its moves in a
    // Solution section, as level collections carry them.
    std::ostringstream text;
    for (const Pending& item : waiting_) {
        text << item.key << "\n\n"
             << (item.entry.kind == EntryKind::SNAPSHOT ? "; position " : "Solution ")
             << item.entry.moves << "/" << item.entry.pushes << " " << item.entry.origin << " "
             << item.entry.date << "\n"
             << item.entry.lurd << "\n\n";
    }
    std::ofstream out(UnsavedPath(), std::ios::binary | std::ios::app);
    out << text.str();
    out.close();
    // When that file cannot be written either (the folder is gone or read-only), the
    // error stream is the last place the solutions can go.
    if (!out)
        std::cerr << "haulmark: neither the solutions library nor " << UnsavedPath()
                  << " could be written; the solutions waiting for it follow.\n"
                  << text.str();
}

std::string SolutionLibrary::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

void SolutionLibrary::Close() {
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
}

LibraryStatus SolutionLibrary::StatusOf(int code) {
    if (IsLock(code)) {
        lockedAt_ = std::chrono::steady_clock::now();
        return LibraryStatus::LOCKED;
    }
    if (IsDamage(code)) return LibraryStatus::DAMAGED;
    return LibraryStatus::FAILED;
}

bool SolutionLibrary::Open() {
    if (db_ != nullptr) return true;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            Close();
            status_ = LibraryStatus::FAILED;
            return false;
        }
        sqlite3_busy_timeout(db_, 500);
        sqlite3_exec(db_, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);

        // A library is recognised by its mark; a file holding tables without it, or
        // failing the quick check, is not one to write into.
        int code = SQLITE_OK;
        const int id = PragmaInt(db_, "PRAGMA application_id");
        const int tables = PragmaInt(db_, "SELECT count(*) FROM sqlite_master");
        if (id < 0) code = -id;
        if (code == SQLITE_OK && tables < 0) code = -tables;
        bool foreign =
            code == SQLITE_OK && ((id == 0 && tables > 0) || (id != 0 && id != APPLICATION_ID));
        if (code == SQLITE_OK && !foreign) {
            Statement check(db_, "PRAGMA quick_check");
            const int step = check.Step();
            if (step == SQLITE_ROW && check.Text(0) != "ok") foreign = true;
            if (step != SQLITE_ROW && step != SQLITE_DONE) code = step;
        }
        if (code == SQLITE_OK && !foreign) {
            char* error = nullptr;
            const std::string setUp = std::string("BEGIN IMMEDIATE;") + SCHEMA +
                                      "PRAGMA application_id=" + std::to_string(APPLICATION_ID) +
                                      ";COMMIT;";
            code = sqlite3_exec(db_, setUp.c_str(), nullptr, nullptr, &error);
            sqlite3_free(error);
            if (code != SQLITE_OK) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        if (code == SQLITE_OK && !foreign) {
            if (status_ != LibraryStatus::DAMAGED) status_ = LibraryStatus::OK;
            return true;
        }
        Close();
        if (!foreign && !IsDamage(code)) {
            status_ = StatusOf(code);
            return false;
        }
        // Set the file aside under a name of its own and start again; what it holds
        // stays there for the user (or a repair tool) to read.
        std::string aside = path_ + ".damaged-" + Now();
        std::replace(aside.begin() + static_cast<std::ptrdiff_t>(path_.size()), aside.end(), ' ',
                     '-');
        std::replace(aside.begin() + static_cast<std::ptrdiff_t>(path_.size()), aside.end(), ':',
                     '-');
        // A file set aside earlier in the same second keeps its name and content.
        std::error_code error;
        const std::string stem = aside;
        for (int n = 2; std::filesystem::exists(aside, error) && n < 1000; ++n)
            aside = stem + "-" + std::to_string(n);
        std::filesystem::rename(path_, aside, error);
        if (error) {
            status_ = LibraryStatus::FAILED;
            return false;
        }
        for (const char* sideFile : {"-journal", "-wal", "-shm"})
            std::filesystem::rename(path_ + sideFile, aside + sideFile, error);
        setAside_ = aside;
        status_ = LibraryStatus::DAMAGED;
    }
    status_ = LibraryStatus::FAILED;
    return false;
}

bool SolutionLibrary::Flush() {
    if (waiting_.empty()) return true;
    if (!Open()) return false;
    int code = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) {
        Statement level(db_, "INSERT OR IGNORE INTO levels(squares) VALUES(?)");
        Statement entry(db_,
                        "INSERT OR IGNORE INTO entries(level, kind, lurd, moves, pushes, origin, "
                        "date) SELECT id, ?, ?, ?, ?, ?, ? FROM levels WHERE squares = ?");
        code = !level.Ok() ? level.Code() : !entry.Ok() ? entry.Code() : SQLITE_OK;
        for (const Pending& item : waiting_) {
            if (code != SQLITE_OK) break;
            level.Bind(1, item.key);
            if (level.Step() != SQLITE_DONE) {
                code = level.Code();
                break;
            }
            entry.Bind(1, item.entry.kind == EntryKind::SNAPSHOT ? 1 : 0);
            entry.Bind(2, item.entry.lurd);
            entry.Bind(3, item.entry.moves);
            entry.Bind(4, item.entry.pushes);
            entry.Bind(5, item.entry.origin);
            entry.Bind(6, item.entry.date);
            entry.Bind(7, item.key);
            if (entry.Step() != SQLITE_DONE) code = entry.Code();
            level.Reset();
            entry.Reset();
        }
        if (code == SQLITE_OK) code = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (code != SQLITE_OK) {
        status_ = StatusOf(code);
        // A file found damaged now is set aside at the next opening.
        if (status_ == LibraryStatus::DAMAGED) Close();
        return false;
    }
    waiting_.clear();
    status_ = LibraryStatus::OK;
    return true;
}

LibraryStatus SolutionLibrary::Add(const std::string& levelKey, LibraryEntry entry) {
    if (entry.date.empty()) entry.date = Now();
    waiting_.push_back(Pending{levelKey, std::move(entry)});
    ++generation_;
    const std::string asideBefore = setAside_;
    if (!Flush() && status_ == LibraryStatus::DAMAGED) Flush();
    // A file set aside now is told even though the entry reached the new one.
    if (status_ == LibraryStatus::OK && setAside_ != asideBefore) status_ = LibraryStatus::DAMAGED;
    return status_;
}

std::vector<LibraryEntry> SolutionLibrary::Entries(const std::string& levelKey) {
    std::vector<LibraryEntry> entries;
    const bool lockedLately =
        status_ == LibraryStatus::LOCKED &&
        std::chrono::steady_clock::now() - lockedAt_ < std::chrono::seconds(2);
    if (!lockedLately && Open()) {
        Statement query(db_,
                        "SELECT e.kind, e.lurd, e.moves, e.pushes, e.origin, e.date FROM entries e "
                        "JOIN levels l ON l.id = e.level WHERE l.squares = ?");
        if (query.Ok()) {
            query.Bind(1, levelKey);
            int step;
            while ((step = query.Step()) == SQLITE_ROW) {
                LibraryEntry entry;
                entry.kind = query.Int(0) == 1 ? EntryKind::SNAPSHOT : EntryKind::SOLUTION;
                entry.lurd = query.Text(1);
                entry.moves = query.Int(2);
                entry.pushes = query.Int(3);
                entry.origin = query.Text(4);
                entry.date = query.Text(5);
                entries.push_back(std::move(entry));
            }
            if (IsLock(step)) status_ = StatusOf(step);
        }
    }
    for (const Pending& item : waiting_) {
        if (item.key != levelKey) continue;
        const bool known = std::any_of(entries.begin(), entries.end(), [&](const LibraryEntry& e) {
            return e.kind == item.entry.kind && e.lurd == item.entry.lurd;
        });
        if (!known) entries.push_back(item.entry);
    }
    std::stable_sort(entries.begin(), entries.end(), Before);
    return entries;
}

std::optional<LibraryEntry> SolutionLibrary::BestByMoves(const std::string& levelKey) {
    for (LibraryEntry& entry : Entries(levelKey))
        if (entry.kind == EntryKind::SOLUTION) return std::move(entry);
    return std::nullopt;
}

std::optional<LibraryEntry> SolutionLibrary::BestByPushes(const std::string& levelKey) {
    std::optional<LibraryEntry> best;
    for (LibraryEntry& entry : Entries(levelKey)) {
        if (entry.kind != EntryKind::SOLUTION) continue;
        if (!best || entry.pushes < best->pushes ||
            (entry.pushes == best->pushes && entry.moves < best->moves))
            best = std::move(entry);
    }
    return best;
}

std::string SolutionLibrary::StatusMessage() const {
    // What becomes of solutions the file does not take (told at start as after a solve).
    const std::string kept =
        Pick(
            "\nSolutions are kept in memory and stored as soon as the library can take them; "
            "those still waiting when the program ends are written to\n",
            "\n解法暂存在内存中，解法库可用时即存入；程序结束时仍未存入的解法写入\n") +
        UnsavedPath();
    switch (status_) {
        case LibraryStatus::OK:
            return {};
        case LibraryStatus::LOCKED:
            return Pick("The solutions library is in use by another program:\n",
                        "解法库正被其他程序使用：\n") +
                   path_ + kept;
        case LibraryStatus::DAMAGED:
            return Pick("The solutions library was damaged. It was kept as\n",
                        "解法库文件已损坏，已保留为\n") +
                   setAside_ + Pick("\nand a new library was started.", "\n并已新建解法库。");
        case LibraryStatus::FAILED:
            break;
    }
    return Pick("The solutions library cannot be opened or written:\n",
                "无法打开或写入解法库：\n") +
           path_ + kept;
}

}  // namespace hm
