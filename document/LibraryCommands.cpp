// The solutions library seen from the document: answers kept as they are found, the
// Solutions dialog, play positions saved and taken up again, and a collection written
// out with its solutions.

#include <fstream>

#include "board/Xsb.h"
#include "document/AtomicFile.h"
#include "document/Document.h"
#include "document/Library.h"
#include "document/Lurd.h"
#include "document/LurdCommands.h"
#include "framework/Language.h"
#include "framework/Services.h"
#include "library/LevelKey.h"
#include "library/SolutionLibrary.h"

namespace hm {

namespace {

const char* ExportFilter() {
    return Pick("Sokoban collections (*.sok)|*.sok|Text files (*.txt)|*.txt|All Files (*.*)|*.*||",
                "推箱子关卡集 (*.sok)|*.sok|文本文件 (*.txt)|*.txt|所有文件 (*.*)|*.*||");
}

// Whether moves replayed from the level's start end with every box on a goal.
bool Solves(const GBoard& start, const std::string& lurd, int& pushes) {
    PlaySession check;
    check.Start(start);
    for (const char letter : lurd)
        if (check.Step(letter) == STEP_REFUSED) return false;
    pushes = check.Pushes();
    return check.IsSolved();
}

}  // namespace

std::string LibraryOriginCaption(const std::string& origin) {
    struct Caption {
        const char* origin;
        const char* english;
        const char* chinese;
    };
    static constexpr Caption CAPTIONS[] = {
        {ORIGIN_METHOD4, "Method4", "求解算法4"},
        {ORIGIN_BEST_PUSH, "Method4-BestPush", "求解算法4-最优推动"},
        {ORIGIN_BEST_PUSH_MOVE, "Method4-BestPush (with best move)",
         "求解算法4-最优推动(其次保证最优移动)"},
        {ORIGIN_BEST_MOVE_PUSH, "Method4-BestMove (with best push)",
         "求解算法4-最优移动(其次保证最优推动)"},
        {ORIGIN_STRONG, "Strong solve", "强力求解"},
        {ORIGIN_METHOD1, "Method1", "求解算法1"},
        {ORIGIN_PLAY, "Play mode", "游戏模式"},
        {ORIGIN_OPTIMIZER, "Optimizer", "优化"},
    };
    for (const Caption& caption : CAPTIONS)
        if (origin == caption.origin) return Pick(caption.english, caption.chinese);
    return origin;
}

std::string CTolvaneDoc::LevelKeyOfBoard() const {
    return LevelKey(board, BoardWidth, BoardHeight);
}

void CTolvaneDoc::KeepInLibrary(const std::string& lurd, const char* origin) {
    if (library_ == nullptr || lurd.empty()) return;
    // Only moves that solve the level from its start go in.
    int pushes = 0;
    if (!Solves(board, lurd, pushes)) return;
    LibraryEntry entry;
    entry.lurd = lurd;
    entry.moves = static_cast<int>(lurd.size());
    entry.pushes = pushes;
    entry.origin = origin;
    ShowLibraryStatus(library_->Add(LevelKeyOfBoard(), std::move(entry)));
}

void CTolvaneDoc::KeepAnswerInLibrary(const BoardArray& solution, const char* origin) {
    if (library_ == nullptr || solution.GetSize() < 2) return;
    const LurdText text = BuildLurd(solution, board.manX, board.manY);
    if (text.AllStraightPushes()) KeepInLibrary(text.text, origin);
}

void CTolvaneDoc::ShowLibraryStatus(LibraryStatus status) {
    // A library that stays locked or unwritable is told once, not at every solution.
    if (status != LibraryStatus::OK && status != shownLibraryStatus_)
        Framework().MessageBox(library_->StatusMessage());
    shownLibraryStatus_ = status;
}

std::optional<LevelBest> CTolvaneDoc::CollectionLevelBest(int index) {
    if (library_ == nullptr || index < 0 || index >= static_cast<int>(collection.levels.size()))
        return std::nullopt;
    GBoard level;
    int width = 0, height = 0;
    std::string message;
    if (ReadCollectionLevel(collection.levels[static_cast<size_t>(index)], level, width, height,
                            message) != XSB_OK)
        return std::nullopt;
    const std::string key = LevelKey(level, width, height);
    const auto byMoves = library_->BestByMoves(key);
    if (!byMoves) return std::nullopt;
    const auto byPushes = library_->BestByPushes(key);
    return LevelBest{byMoves->moves, byPushes->pushes};
}

int CTolvaneDoc::LibraryGeneration() const {
    return library_ != nullptr ? library_->Generation() : 0;
}

void CTolvaneDoc::OnSolutions() {
    const std::string key = LevelKeyOfBoard();
    std::vector<LibraryEntry> entries = library_->Entries(key);
    if (entries.empty()) {
        Framework().MessageBox(Pick("The solutions library holds no solution of this level yet.",
                                    "解法库中还没有这一关的解法。"));
        return;
    }
    SolutionsDialogData data;
    for (const LibraryEntry& entry : entries)
        data.rows.push_back(SolutionsDialogData::Row{
            entry.moves, entry.pushes,
            entry.kind == EntryKind::SNAPSHOT ? Pick("Position", "局面") : Pick("Solution", "解法"),
            LibraryOriginCaption(entry.origin), entry.date});
    if (!Framework().RunSolutionsDialog(data)) return;
    if (data.chosen < 0 || data.chosen >= static_cast<int>(entries.size())) return;
    const LibraryEntry& chosen = entries[static_cast<size_t>(data.chosen)];

    if (chosen.kind == EntryKind::SNAPSHOT) {
        // The game goes on from the saved position, its moves ready to be taken back.
        editMode = true;
        PlaySession session;
        session.Start(board);
        for (const char letter : chosen.lurd)
            if (session.Step(letter) == STEP_REFUSED) {
                Framework().MessageBox(Pick("The saved position does not fit this level.",
                                            "保存的局面与这一关不符。"));
                return;
            }
        play = std::move(session);
        playing = true;
        Redraw();
        return;
    }
    // A solution is replayed from the level, as loaded LURD text is.
    LoadLurdText(chosen.lurd);
}

void CTolvaneDoc::OnSaveSnapshot() {
    if (!playing || play.Moves() == 0) return;
    const LibraryStatus status = [&] {
        LibraryEntry entry;
        entry.kind = EntryKind::SNAPSHOT;
        entry.lurd = play.Lurd();
        entry.moves = play.Moves();
        entry.pushes = play.Pushes();
        entry.origin = ORIGIN_PLAY;
        return library_->Add(LevelKeyOfBoard(), std::move(entry));
    }();
    if (status == LibraryStatus::OK)
        Framework().MessageBox(
            Format(Pick("The position after %d moves, %d pushes is saved in the solutions library.",
                        "已将移动%d步、推动%d次后的局面保存到解法库。"),
                   play.Moves(), play.Pushes()));
    else
        ShowLibraryStatus(status);
}

void CTolvaneDoc::WriteCollectionWithSolutions(std::ostream& out) {
    // The levels of the collection, or the level on screen when none is open.
    struct Level {
        std::string key;
        std::string title;
        GBoard start;
        int width = 0, height = 0;
    };
    std::vector<Level> levels;
    if (collection.levels.empty()) {
        Level shown{LevelKeyOfBoard(), title_, GBoard{}, BoardWidth, BoardHeight};
        shown.start.CopyFrom(board);
        levels.push_back(std::move(shown));
    } else {
        for (const CollectionLevel& level : collection.levels) {
            Level read{"", level.title, GBoard{}, 0, 0};
            std::string message;
            if (ReadCollectionLevel(level, read.start, read.width, read.height, message) != XSB_OK)
                continue;
            read.key = LevelKey(read.start, read.width, read.height);
            levels.push_back(std::move(read));
        }
    }
    // Every solution written is replayed from its level's start first: the library file
    // may have been damaged or edited since the solution went in.
    BoardSizeGuard guard;
    for (size_t i = 0; i < levels.size(); ++i) {
        const Level& level = levels[i];
        out << "; " << (i + 1) << "\n\n" << level.key << "\n";
        if (!level.title.empty()) out << "Title: " << level.title << "\n";
        BoardWidth = level.width;
        BoardHeight = level.height;
        const auto write = [&](const LibraryEntry& best) {
            int pushes = 0;
            if (!Solves(level.start, best.lurd, pushes)) return;
            out << "\nSolution " << best.moves << "/" << pushes << "\n" << best.lurd << "\n";
        };
        // The best by moves, and the best by pushes when that is another one.
        const auto byMoves = library_->BestByMoves(level.key);
        const auto byPushes = library_->BestByPushes(level.key);
        if (byMoves) write(*byMoves);
        if (byPushes && (!byMoves || byPushes->lurd != byMoves->lurd)) write(*byPushes);
        out << "\n";
    }
}

void CTolvaneDoc::OnExportSolutions() {
    FileDialogRequest request;
    // Not the name of the collection itself, which a hasty Enter would replace.
    request.initialName = (collection.levels.empty() ? title_ : collection.fileTitle) +
                          Pick("-solutions.sok", "-解法.sok");
    request.filter = ExportFilter();
    request.overwritePrompt = true;
    auto choice = Framework().SaveFileDialog(request);
    if (!choice) return;
    if (!WriteFileAtomically(choice->path,
                             [this](std::ostream& out) { WriteCollectionWithSolutions(out); }))
        Framework().MessageBox(Pick("Failed to open output file.", "打开文件失败。"));
}

}  // namespace hm
