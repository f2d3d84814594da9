// The four Method4 solve commands: solve a copy of the edited level, install the answer,
// put its LURD text on the clipboard and report the outcome.

#include <algorithm>
#include <thread>

#include "document/AnswerCheck.h"
#include "document/Commands.h"
#include "document/Document.h"
#include "document/Lurd.h"
#include "document/LurdCommands.h"
#include "document/ResultMessages.h"
#include "document/SolveLimits.h"
#include "document/WorkerSolve.h"
#include "framework/Language.h"
#include "framework/Progress.h"
#include "framework/Services.h"
#include "solver4/Method4.h"
#include "solver4/ResultCodes.h"
#include "solver4/SolverState.h"
#include "strongsolver/StrongSolver.h"

namespace hm {

namespace {

using EntryPoint = int (*)(const GBoard&, BoardArray&);

const char* OriginFor(int commandId) {
    switch (commandId) {
        case ID_METHOD4_BEST_PUSH:
            return ORIGIN_BEST_PUSH;
        case ID_METHOD4_BEST_PUSH_MOVE:
            return ORIGIN_BEST_PUSH_MOVE;
        case ID_METHOD4_BEST_MOVE_PUSH:
            return ORIGIN_BEST_MOVE_PUSH;
        default:
            return ORIGIN_METHOD4;
    }
}

EntryPoint EntryFor(int commandId) {
    switch (commandId) {
        case ID_METHOD4_BEST_PUSH:
            return SolveBestPush;
        case ID_METHOD4_BEST_PUSH_MOVE:
            return SolveBestPushBestMove;
        case ID_METHOD4_BEST_MOVE_PUSH:
            return SolveBestMoveBestPush;
        default:
            return SolveMethod4;
    }
}

// What F8 and the strong solve say when their answer's text is on the clipboard.
const char* AnswerOnClipboardMessage() {
    return Pick("Solved!\nAnswer in text format(LRud) has been put to clipboard.",
                "求解成功!\n文本格式(LRud)答案已经输入剪贴板。");
}

// The progress window of a solve, closed on every way out before any message shows.
class SolveProgress {
public:
    SolveProgress() { Framework().OpenProgress(Pick("Now solving...", "正在求解...")); }
    ~SolveProgress() { Close(); }
    void Close() {
        if (open_) Framework().CloseProgress();
        open_ = false;
    }

private:
    bool open_ = true;
};

}  // namespace

bool CTolvaneDoc::SolverAnswerPasses(BoardArray& solution, const AnswerGoal& goal) {
    if (answerTamper_) answerTamper_(solution);
    const AnswerCheckResult check = CheckAnswer(board, solution, goal);
    if (check.Ok()) return true;
    Framework().MessageBox(AnswerCheckMessage(check));
    return false;
}

bool CTolvaneDoc::PeopleDestinationUsable() const {
    // A destination left on a square that later became a wall or a goal, or on the
    // border after a resize, would make every solve fail; the man may then end anywhere.
    int x = peopleDestX, y = peopleDestY;
    if (x <= 0 || y <= 0 || x >= BoardWidth - 1 || y >= BoardHeight - 1) return false;
    uint8_t cell = board.At(x, y);
    return !IsWall(cell) && (cell & CELL_GOAL) == 0;
}

void CTolvaneDoc::OnSolve(int commandId) {
    // The progress window with the solve's limits, a start board, the people destination.
    SolveProgress progress;
    SolveLimits limits(Settings().maxSolveMemoryMb, Settings().maxSolveTime);
    GBoard start;
    start.CopyFrom(board);
    bool useDestination = PeopleDestinationUsable();
    SolverSettingsScope runSettings;
    Settings().endManCol = useDestination ? peopleDestX : -1;
    Settings().endManRow = useDestination ? peopleDestY : -1;

    // The answer is built apart and installed only on success.
    BoardArray solution;
    int code = EntryFor(commandId)(start, solution);

    // The progress window closes before any message; a failure only says why.
    limits.End();
    progress.Close();
    if (code == RESULT_INTERRUPTED && limits.TimedOut()) {
        Framework().MessageBox(TimeLimitMessage(Settings().maxSolveTime));
        return;
    }
    if (code != RESULT_OK) {
        ShowResultMessage(code);
        return;
    }

    // With a goal-room phase switched off, the plain answer covers only the
    // phase that ran and has no LURD text.
    const SolverSettings& settings = Settings();
    bool partial = commandId == ID_METHOD4 && Solver().gateSquare != 0 &&
                   (settings.skipPhase1 != 0 || settings.skipPhase2 != 0);
    // A phase's answer alone is no game (boxes leave through the gate, or the goal room
    // starts empty): only a whole answer can be replayed.
    AnswerGoal goal;
    if (useDestination) goal.endManX = peopleDestX, goal.endManY = peopleDestY;
    if (!partial && !SolverAnswerPasses(solution, goal)) return;
    if (partial) {
        Framework().MessageBox(Pick("Solved!", "求解成功!"));
    } else {
        LurdText text = BuildLurd(solution, start.manX, start.manY);
        CopyTextToClipboard(text.text);
        if (commandId == ID_METHOD4)
            Framework().MessageBox(AnswerOnClipboardMessage());
        else
            Framework().MessageBox(
                Format(Pick("Solved!\nPush=%d,Move=%d\nAnswer in text format(LRud) has been put to "
                            "clipboard.",
                            "求解成功!\n推动=%d,移动=%d\n文本格式(LRud)答案已经输入剪贴板。"),
                       text.pushes, text.moves));
    }
    if (!partial) KeepAnswerInLibrary(solution, OriginFor(commandId));
    InstallAnswer(std::move(solution));
}

void CTolvaneDoc::OnSolveStrong() {
    // The Method4 options' limits hold for this solve too: the memory its searches may
    // count, and the time after which the window's cancel check stops it.
    SolveProgress progress;
    SolveLimits limits(Settings().maxSolveMemoryMb, Settings().maxSolveTime);
    GBoard start;
    start.CopyFrom(board);
    StrongSolver solver;
    if (threadStarter_) solver.SetThreadStarter(threadStarter_);
    // The machine's cores, up to eight; the run's memory budget is shared by them all.
    solver.settings.threads =
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    if (Settings().maxSolveMemoryMb > 0)
        solver.settings.memoryBytes = int64_t{Settings().maxSolveMemoryMb} << 20;
    if (PeopleDestinationUsable()) solver.settings.endMan = peopleDestY * BoardWidth + peopleDestX;
    stopRequest_.store(false);
    solveRunning_ = true;
    BoardArray solution;
    const int code = SolveOnWorker(solver, start, solution, stopRequest_, threadStarter_,
                                   int64_t{Settings().maxSolveTime} * 1000);
    solveRunning_ = false;
    limits.End();
    progress.Close();
    if (stopRequest_.exchange(false)) return;  // the window is closing: no message
    // The window's cancel check stops a run at the time limit; a run left on this thread
    // stops there by its own limit.
    if ((code == RESULT_INTERRUPTED && limits.TimedOut()) ||
        (code == RESULT_LIMIT_REACHED && Settings().maxSolveTime > 0)) {
        Framework().MessageBox(TimeLimitMessage(Settings().maxSolveTime));
        return;
    }
    if (code != RESULT_OK) {
        ShowResultMessage(code);
        return;
    }
    AnswerGoal goal;
    if (solver.settings.endMan >= 0) goal.endManX = peopleDestX, goal.endManY = peopleDestY;
    if (!SolverAnswerPasses(solution, goal)) return;
    LurdText text = BuildLurd(solution, start.manX, start.manY);
    CopyTextToClipboard(text.text);
    Framework().MessageBox(AnswerOnClipboardMessage());
    KeepAnswerInLibrary(solution, ORIGIN_STRONG);
    InstallAnswer(std::move(solution));
}

}  // namespace hm
