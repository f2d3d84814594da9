#pragma once
// CTolvaneDoc: the application's one document. It owns the level being edited (in
// editing form), its undo history, the answer being shown and the editing state, and it
// carries out every menu command through its command table (Commands.h). Everything it
// shows or asks goes through Framework(), so the whole document runs without a window.
//
// Two modes: edit mode, in which the edit operations change `board`; answer mode, in
// which the states of `answer` are stepped through. `board` stays the level's start
// position while answer mode lasts.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardArray.h"
#include "board/LevelCollection.h"
#include "document/AnswerMoves.h"
#include "document/DeadPosition.h"
#include "document/Library.h"
#include "document/PlaySession.h"
#include "library/SolutionLibrary.h"
#include "strongsolver/StrongSolver.h"

namespace hm {

class CArchive;
struct AnswerGoal;

// Edit tools: the four painting tools use the cell byte they paint as their value.
constexpr uint8_t TOOL_FLOOR = 0x00;
constexpr uint8_t TOOL_WALL = 0x01;
constexpr uint8_t TOOL_PEOPLE = 0x10;
constexpr uint8_t TOOL_BOX = 0x20;
constexpr uint8_t TOOL_DEST_OF_PEOPLE = 0x80;
constexpr uint8_t TOOL_TRY_PLAY = 0xFF;

// The byte a painting tool leaves on a square that held `old`; 0x00 for a pair not in
// the table. Painting what a square already shows takes it away again.
uint8_t EditCellTable(uint8_t old, uint8_t tool);

// The name of a tool as the view shows it in edit mode.
const char* ToolDisplayName(uint8_t tool);

class CTolvaneDoc {
public:
    // A fresh document: the new-document step on the current level size.
    CTolvaneDoc();

    // ---- State (public like the fields of a framework document) ----
    bool editMode = true;
    int32_t step = 0;
    BoardArray answer;
    int32_t historyIndex = 0;
    BoardArray history;
    uint8_t tool = TOOL_WALL;
    GBoard board;
    int32_t peopleDestX = -1;
    int32_t peopleDestY = -1;

    // Play mode: a game on a copy of `board` (edit mode stays on underneath, so leaving
    // play shows the level exactly as it was, with its history).
    bool playing = false;
    PlaySession play;

    // The levels of the last level collection opened, and which of them is the
    // document's level (-1: none of them). `generation` counts every change of the
    // list, so that a window showing it knows when to fill it again.
    struct Collection {
        std::vector<CollectionLevel> levels;
        std::string fileTitle;
        int current = -1;
        int generation = 0;
        // Levels solved in this session (by play or by an installed answer), by index;
        // missing entries are unsolved.
        std::vector<char> solved;
    } collection;

    // The framework's document state.
    const std::string& GetTitle() const { return title_; }
    const std::string& GetPathName() const { return pathName_; }
    void SetPathName(const std::string& path) { pathName_ = path; }
    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified = true) { modified_ = modified; }

    // The board the view draws: `board` in edit mode (the game's position in play mode),
    // otherwise the answer state `step`, or the position some moves after it while an
    // answer is played move by move.
    const GBoard& ShownBoard() const;
    // The man's own square in the shown board (in answer mode his whole region carries
    // CELL_MAN); -1 when it is not known.
    ManSquare ShownMan() const;
    bool HasPeopleDestination() const { return peopleDestX >= 0; }

    // ---- Edit operations (the view's mouse clicks) ----
    // Each is ignored unless the document is in edit mode and (x, y) lies inside the
    // level. Memory exhaustion is reported (-99 message) and leaves the document as it
    // was.
    void ApplyTool(int x, int y, bool rightButtonHeld);  // left click with the current tool
    void ToggleGoal(int x, int y);                       // right click, every tool but Try play
    // The Try play actions on `board` (no history entry of their own: ApplyTool records
    // them). False when refused; the board is then unchanged.
    bool TryPlayWalk(int x, int y);
    bool TryPlayPush(int x, int y);
    // Records a changed board in the history (dropping every redo state), then marks the
    // document modified and redraws, whether or not the board changed.
    void CommitEdit(const GBoard& snapshot);

    // ---- Commands ----
    // The command table (Commands.h) as seen from this document: whether a command may
    // run now, whether its radio mark is set, and running it. Execute does nothing and
    // returns false for a disabled or unknown command; every command reports memory
    // exhaustion and file errors in a message and leaves the document unchanged.
    bool IsEnabled(int id) const;
    bool IsChecked(int id) const;
    bool Execute(int id);

    // ---- Command actions (run through Execute) ----
    void OnFileNew();
    void OnFileOpen();
    bool OnFileSave();    // false when not saved (cancelled or failed)
    bool OnFileSaveAs();  // false when not saved
    void OnOpenXsb();
    void OnSaveXsb();
    void OnUndo();
    void OnRedo();
    void OnSetSize();
    // "Resi&ze...": new width and height keeping the level, with columns and rows added
    // or cut at the sides the user chose; one edit, undone by Undo.
    void OnResize();
    void OnEditMode();
    void OnFirst();
    void OnPrevious();
    void OnNext();
    void OnLast();
    // Move-by-move playback of answers made of straight single pushes (Moves() is empty
    // for any other answer): the moves made up to the shown position, and showing the
    // position after a number of moves (clamped to the answer; `step` follows).
    const AnswerMoves& Moves() const { return moves_; }
    int ShownMoves() const;
    void ShowMoves(int moves);
    void OnNextMove();
    void OnPreviousMove();
    void OnLoadAnswer();
    void OnSaveAnswer();
    void OnLoadLurd();
    void OnExportLurd();
    void OnMethod4Options();
    // The four Method4 solve commands (by command id) and "&Optimize answer...".
    void OnSolve(int commandId);
    // "Method1(Varnel2.07)\tF6": Method1 on a copy of the level; no clipboard text.
    void OnSolveMethod1();
    // "&Strong solve": the strong solver on a worker thread while the progress window
    // pumps; its Cancel (or RequestStop) stops the search.
    void OnSolveStrong();
    bool SolveRunning() const { return solveRunning_; }
    // Asks a running strong solve to stop (for closing the window during a run).
    void RequestStop() { stopRequest_.store(true); }
    void OnOptimizeAnswer();
    // The people destination as the solvers take it: strictly inside the border, on a
    // square that is neither a wall nor a goal.
    bool PeopleDestinationUsable() const;

    // ---- Play mode ----
    // Enters play mode on the level (it must have a man) or leaves it.
    void OnPlayMode();
    // One step of the man by a direction letter (l, r, u, d), from the arrow keys; a
    // click on the board (ApplyTool) walks or pushes. Both redraw and report a solved
    // level with its counts.
    void PlayStep(char letter);
    void PlayClick(int x, int y);
    // The status line of play mode: moves and pushes so far.
    std::string PlayStatusLine() const;

    // ---- Play aids ----
    // A reverse game (the boxes pulled from the goals) on the level, or back out of it;
    // when its boxes stand where the level has them it becomes the level's answer.
    void OnReversePlay();
    // The next push of a solution from the game's position, found by the strong solver
    // within HINT_SECONDS on a worker thread, checked, and played as the game's next
    // moves (Undo takes them back).
    void OnHint();
    static constexpr int HINT_SECONDS = 3;
    // The strong solver from the game's position: the answer is the moves played so far
    // followed by the solver's, replayed from the level's start before it is installed.
    void OnSolveFromHere();
    // The collection's next level (after the current one, going round) neither solved
    // in this session nor in the solutions library; -1 when there is none.
    int NextUnsolvedLevel();
    void OnNextUnsolvedLevel();
    // The game's position was found dead after a push and that push is still on.
    bool PlayPositionDead() const;

    // ---- Clipboard ----
    // Copy: the level as XSB text in edit mode, the moves as LURD text in play mode.
    void OnCopy();
    // Paste: the level (or the first level of a collection) from XSB text on the
    // clipboard, installed as a level opened from text; bad text is refused with the
    // reader's message and the document stays as it was.
    void OnPaste();

    // ---- Opening any file ----
    // Opens a native document, an answer file (as Load answer does) or level text (a
    // single level or a collection), told apart by content. The caller has offered to
    // save changes. False with a message when the file cannot be read or is refused;
    // the document is then unchanged.
    bool OpenAnyFile(const std::string& path);
    // Makes level `index` (from 0) of the collection the document's level, after the
    // save-changes prompt; false when cancelled or refused (with the reader's message).
    bool OpenCollectionLevel(int index);
    void OnNextLevel();
    void OnPreviousLevel();
    // The last file OpenAnyFile opened and the number of files it has opened, so that
    // the window can keep its recent-file list.
    const std::string& LastOpenedPath() const { return lastOpenedPath_; }
    int OpenedFileCount() const { return openedFileCount_; }

    // ---- Framework steps ----
    // The new-document step: empty path, not modified, Wall tool, edit mode, a walled
    // empty level of the current size, no people destination, history of one board.
    void OnNewDocument();
    // Reads a native document file and installs it (with a history of one board);
    // false with a message when the file cannot be read or is refused, the document
    // then unchanged.
    bool OnOpenDocument(const std::string& path);
    // Writes the native document file by atomic replacement; false with a message
    // when the write fails.
    bool OnSaveDocument(const std::string& path);
    // The save-changes prompt when the document is modified; false when the user
    // cancelled (or the save failed), so the caller stops.
    bool SaveModified();

    // Writes the native document (magic, people destination, board). Loading installs
    // only a complete, valid file; a refused file throws ArchiveError or FileRefusal
    // (Files.h) and leaves the document as it was.
    void Serialize(CArchive& archive);

    // Installs an answer (at least one state, of the current level size): answer mode
    // at step 0, redrawn. For the solve commands, the answer loaders and the optimizer;
    // pass the array with std::move to install it without copying. The first state
    // takes the man's own square of `board` when it lies in his region there, so that
    // the answer's text and its file keep the level's start square.
    void InstallAnswer(BoardArray newAnswer);

    // A test's stand-in for a faulty solver: it may change every solver's answer before
    // the answer is checked (empty: none).
    using AnswerTamper = std::function<void(BoardArray&)>;
    void SetAnswerTamperForTest(AnswerTamper tamper) { answerTamper_ = std::move(tamper); }
    // A test's stand-in for the thread starter of the strong solve (the solve's worker and
    // the solver's own threads); empty: std::thread.
    void SetThreadStarterForTest(StrongSolver::ThreadStarter starter) {
        threadStarter_ = std::move(starter);
    }

    // ---- Solutions library ----
    // The user's library (not owned; null: none, and its commands are disabled). Every
    // answer a solver finds, a game that solves the level and an optimized answer kept
    // by the user go into it under the level's squares.
    void SetLibrary(SolutionLibrary* library) { library_ = library; }
    bool HasLibrary() const { return library_ != nullptr; }
    // Changes with every entry added, for windows that show library figures.
    int LibraryGeneration() const;
    // The best figures of a level of the collection; nothing when it has no solution.
    std::optional<LevelBest> CollectionLevelBest(int index);
    // Answer -> Solutions...: the level's solutions and saved positions, one to take up.
    void OnSolutions();
    // Play mode: the game's moves so far kept as a saved position of the level.
    void OnSaveSnapshot();
    // File -> export: the collection (or the level) with its best solutions as SOK text.
    void OnExportSolutions();
    void WriteCollectionWithSolutions(std::ostream& out);

    // The names proposed for files derived from this document: path name + extension.
    std::string DerivedFileName(const char* extension) const { return pathName_ + extension; }

private:
    // Installs a level read from text as "Open from text (xsb) file" does: edit mode, a
    // fresh history, no people destination, no path, not modified.
    void InstallTextLevel(const GBoard& read, int width, int height, const std::string& title);
    bool OpenNativeBytes(const std::string& path, const std::string& bytes);
    // Installs an answer file's bytes as Load answer does; throws on a refused file.
    void InstallAnswerFile(const std::string& bytes, const std::string& title);
    bool OpenLevelText(const std::string& bytes, const std::string& fileTitle);
    std::string CollectionLevelTitle(int index) const;
    // Tells the player when the last step solved the level (and offers the next
    // unsolved level of the collection), or when a push left the position dead; ends a
    // reverse game that reached the start.
    void AfterPlayStep(bool solvedBefore);
    void WarnIfDead();
    void FinishReverseGame();
    void MarkLevelSolved();
    void Redraw();
    void ResetHistory();
    // Ends the work on the collection that was open (New, Set size).
    void ForgetCollection();
    // Appends `board` to the history as the entry after the current one (dropping every
    // redo state), with the level size it has now; `originX`, `originY` place the
    // level's square (0, 0) in the coordinates of the history's first entry.
    void RecordHistory(int originX, int originY);
    // Makes history entry `index` the board, with its level size; the people
    // destination moves with the level and is cleared where it no longer fits.
    void ShowHistoryEntry(int index);
    // Runs a command action, turning memory exhaustion and file errors into messages;
    // false when it did not complete.
    bool Guarded(const std::function<void()>& action);

    // Replays LURD text (plain or run-length) from `board` and installs it, or says why
    // not (false); the load-LURD command and LURD text files.
    bool LoadLurdText(const std::string& text);
    // Replays a solver's answer from `board` before anything shows it; false, after the
    // internal-error message, when it fails (the document then stays as it was).
    bool SolverAnswerPasses(BoardArray& solution, const AnswerGoal& goal);
    // The library key of the level, and keeping a solution of it there given as moves
    // or as an answer (moves that do not solve the level are not kept). A library that
    // cannot take them says so once.
    std::string LevelKeyOfBoard() const;
    void KeepInLibrary(const std::string& lurd, const char* origin);
    void KeepAnswerInLibrary(const BoardArray& solution, const char* origin);
    void ShowLibraryStatus(LibraryStatus status);

    // Whether the shown position lies some moves beyond the answer state `step`.
    bool BetweenStates() const;

    // The level size and origin of every history entry (Resize changes them).
    struct HistoryFrame {
        int width, height, originX, originY;
    };
    std::vector<HistoryFrame> frames_;

    SolutionLibrary* library_ = nullptr;
    LibraryStatus shownLibraryStatus_ = LibraryStatus::OK;
    std::string title_;
    std::string pathName_;
    bool solveRunning_ = false;
    std::atomic<bool> stopRequest_{false};
    bool modified_ = false;
    std::string lastOpenedPath_;
    int openedFileCount_ = 0;

    DeadPositionCheck deadCheck_;
    int deadWarnedAt_ = -1;  // the game's move count when the dead warning was given

    AnswerTamper answerTamper_;
    StrongSolver::ThreadStarter threadStarter_;
    AnswerMoves moves_;
    int32_t extraMoves_ = 0;  // moves played beyond the answer state `extraStep_`
    int32_t extraStep_ = -1;
    GBoard movedBoard_;  // the position after them, man-region form
    ManSquare movedMan_;
};

}  // namespace hm
