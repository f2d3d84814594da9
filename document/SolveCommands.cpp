// The four Method4 solve commands: solve a copy of the edited level, install the answer,
// put its LURD text on the clipboard and report the outcome.

#include "document/Commands.h"
#include "document/Document.h"
#include "document/Lurd.h"
#include "document/LurdCommands.h"
#include "document/ResultMessages.h"
#include "document/SolveLimits.h"
#include "framework/Language.h"
#include "framework/Services.h"
#include "solver4/Method4.h"
#include "solver4/ResultCodes.h"
#include "solver4/SolverState.h"

namespace hm {

namespace {

using EntryPoint = int (*)(const GBoard&, BoardArray&);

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

bool CTolvaneDoc::PeopleDestinationUsable() const {
    // A destination left on a square that later became a wall or a goal, or on the
    // border after a resize, would make every solve fail; the man may then end anywhere.
    int x = peopleDestX, y = peopleDestY;
    if (x <= 0 || y <= 0 || x >= BoardWidth - 1 || y >= BoardHeight - 1) return false;
    uint8_t cell = board.At(x, y);
    return !IsWall(cell) && (cell & CELL_GOAL) == 0;
}

void CTolvaneDoc::OnSolve(int commandId) {
    // Steps 1 to 3: the progress window with the solve's limits, a start board, the
    // people destination.
    SolveProgress progress;
    SolveLimits limits(Settings().maxSolveMemoryMb, Settings().maxSolveTime);
    GBoard start;
    start.CopyFrom(board);
    bool useDestination = PeopleDestinationUsable();
    Settings().endManCol = useDestination ? peopleDestX : -1;
    Settings().endManRow = useDestination ? peopleDestY : -1;

    // Step 4: the answer is built apart and installed only on success.
    BoardArray solution;
    int code = EntryFor(commandId)(start, solution);

    // Steps 5 and 6.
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

    // Step 7: with a goal-room phase switched off, the plain answer covers only the
    // phase that ran and has no LURD text.
    const SolverSettings& settings = Settings();
    bool partial = commandId == ID_METHOD4 && Solver().gateSquare != 0 &&
                   (settings.skipPhase1 != 0 || settings.skipPhase2 != 0);
    if (partial) {
        Framework().MessageBox(Pick("Solved!", "求解成功!"));
    } else {
        LurdText text = BuildLurd(solution, start.manX, start.manY);
        CopyTextToClipboard(text.text);
        if (commandId == ID_METHOD4)
            Framework().MessageBox(
                Pick("Solved!\nAnswer in text format(LRud) has been put to clipboard.",
                     "求解成功!\n文本格式(LRud)答案已经输入剪贴板。"));
        else
            Framework().MessageBox(
                Format(Pick("Solved!\nPush=%d,Move=%d\nAnswer in text format(LRud) has been put to "
                            "clipboard.",
                            "求解成功!\n推动=%d,移动=%d\n文本格式(LRud)答案已经输入剪贴板。"),
                       text.pushes, text.moves));
    }
    InstallAnswer(std::move(solution));
}

}  // namespace hm
