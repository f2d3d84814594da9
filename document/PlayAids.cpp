// The aids of play mode: the dead-position warning, a hint, solving from the position
// reached, reverse play, and moving on to the next unsolved level of a collection.

#include <thread>

#include "document/Document.h"
#include "document/Lurd.h"
#include "document/LurdCommands.h"
#include "document/ResultMessages.h"
#include "document/SolveLimits.h"
#include "document/WorkerSolve.h"
#include "framework/Language.h"
#include "framework/Services.h"
#include "solver4/ResultCodes.h"
#include "solver4/SolverState.h"
#include "strongsolver/StrongSolver.h"

namespace hm {

namespace {

// The strong solver as the play aids run it: both cores where there are two, the
// memory budget of the options, the people destination when the solvers can take it.
void SetUpPlayAidSolver(StrongSolver& solver, int64_t timeLimitMs, int endMan) {
    solver.settings.threads = std::thread::hardware_concurrency() >= 2 ? 2 : 1;
    solver.settings.timeLimitMs = timeLimitMs;
    if (Settings().maxSolveMemoryMb > 0)
        solver.settings.memoryBytes = int64_t{Settings().maxSolveMemoryMb} << 20;
    solver.settings.endMan = endMan;
}

// The progress window of a play aid's solve, closed on every way out.
class AidProgress {
public:
    explicit AidProgress(const std::string& title) { Framework().OpenProgress(title); }
    ~AidProgress() { Framework().CloseProgress(); }
};

}  // namespace

bool CTolvaneDoc::PlayPositionDead() const {
    return playing && !play.Reverse() && deadWarnedAt_ >= 0 && play.Moves() >= deadWarnedAt_;
}

void CTolvaneDoc::WarnIfDead() {
    // One warning per dead push: another push on a dead position says nothing more.
    if (play.Moves() < deadWarnedAt_) deadWarnedAt_ = -1;
    if (deadWarnedAt_ >= 0 || play.LastBoxX() < 0) return;
    const DeadReason reason =
        deadCheck_.AfterPush(play.Position(), play.LastBoxX(), play.LastBoxY());
    if (reason == DeadReason::NONE) return;
    deadWarnedAt_ = play.Moves();
    Redraw();
    Framework().MessageBox(DeadPositionMessage(reason));
}

void CTolvaneDoc::MarkLevelSolved() {
    const int current = collection.current;
    if (current < 0 || current >= static_cast<int>(collection.levels.size())) return;
    collection.solved.resize(collection.levels.size(), 0);
    collection.solved[static_cast<size_t>(current)] = 1;
}

int CTolvaneDoc::NextUnsolvedLevel() {
    const int count = static_cast<int>(collection.levels.size());
    if (count < 2 || collection.current < 0) return -1;
    for (int i = 1; i < count; ++i) {
        const int index = (collection.current + i) % count;
        const auto at = static_cast<size_t>(index);
        const bool solvedHere = at < collection.solved.size() && collection.solved[at] != 0;
        if (!solvedHere && !CollectionLevelBest(index)) return index;
    }
    return -1;
}

void CTolvaneDoc::OnNextUnsolvedLevel() {
    const int next = NextUnsolvedLevel();
    // A game in play goes on at the level opened.
    const bool wasPlaying = playing && !play.Reverse();
    if (next >= 0) {
        if (OpenCollectionLevel(next) && wasPlaying) OnPlayMode();
    } else
        Framework().MessageBox(
            Pick("Every other level of the collection is solved.", "关卡集中其余各关都已解决。"));
}

void CTolvaneDoc::OnReversePlay() {
    // Back out of a reverse game; a forward game gives way to a reverse one. Either way
    // the level is as it was.
    const bool wasReverse = playing && play.Reverse();
    playing = false;
    if (wasReverse || !editMode || !board.HasMan()) return;
    if (!play.StartReverse(board)) {
        Framework().MessageBox(Pick("Reverse play needs as many boxes as goals.",
                                    "倒推模式需要箱子数与目标点数相同。"));
        return;
    }
    playing = true;
    deadWarnedAt_ = -1;
}

void CTolvaneDoc::FinishReverseGame() {
    // The reverse game read backwards, replayed from the level's start like any typed
    // answer: only a replay that solves the level becomes the answer.
    const std::string forward = play.ForwardLurd();
    BoardArray replayed;
    const ReplayResult result = ReplayLurd(replayed, board, forward);
    if (result.code != LURD_OK) {
        Framework().MessageBox(Pick("The reverse game could not be turned into an answer.",
                                    "倒推的过程无法转换为解答。"));
        return;
    }
    CopyTextToClipboard(forward);
    KeepInLibrary(forward, ORIGIN_PLAY);
    Framework().MessageBox(
        Format(Pick("The boxes are back at the start: the reverse game is an answer of %d "
                    "moves, %d pushes.\nAnswer in text format(LRud) has been put to clipboard.",
                    "箱子已回到初始位置：倒推得到移动%d步、推动%d次的解答。\n文本格式(LRud)"
                    "答案已经输入剪贴板。"),
               result.moves, result.pushes));
    InstallAnswer(std::move(replayed));
}

void CTolvaneDoc::OnHint() {
    if (!playing || play.Reverse() || play.IsSolved()) return;
    GBoard start;
    start.CopyFrom(play.Position());
    const int endMan = PeopleDestinationUsable() ? peopleDestY * BoardWidth + peopleDestX : -1;
    StrongSolver solver;
    SetUpPlayAidSolver(solver, int64_t{HINT_SECONDS} * 1000, endMan);
    BoardArray solution;
    int code = RESULT_INTERRUPTED;
    stopRequest_.store(false);
    solveRunning_ = true;
    {
        AidProgress progress(Pick("Looking for a hint...", "正在寻找提示..."));
        code = SolveOnWorker(solver, start, solution, stopRequest_);
    }
    solveRunning_ = false;
    if (stopRequest_.exchange(false) || code == RESULT_INTERRUPTED) return;
    switch (code) {
        case RESULT_OK:
            break;
        case RESULT_NO_SOLUTION:
            Framework().MessageBox(
                Pick("The level cannot be solved from this position: take "
                     "back some moves.",
                     "当前局面无解，请撤消几步。"));
            return;
        case RESULT_LIMIT_REACHED:
            Framework().MessageBox(
                Format(Pick("No hint was found within %d seconds.", "%d秒内没有找到提示。"),
                       HINT_SECONDS));
            return;
        default:
            ShowResultMessage(code);
            return;
    }
    // The solver's answer is replayed from the position before its first push is played.
    const LurdText text = BuildLurd(solution, start.manX, start.manY);
    BoardArray replayed;
    const size_t push = text.text.find_first_of("LURD");
    if (!text.AllStraightPushes() || push == std::string::npos ||
        ReplayLurd(replayed, start, text.text).code != LURD_OK) {
        Framework().MessageBox(Pick("The solver's answer did not check out; no hint.",
                                    "求解结果校验失败，没有提示。"));
        return;
    }
    for (size_t i = 0; i <= push; ++i) play.Step(text.text[i]);
    AfterPlayStep(false);
}

void CTolvaneDoc::OnSolveFromHere() {
    if (!playing || play.Reverse()) return;
    GBoard start;
    start.CopyFrom(play.Position());
    std::string letters = play.Lurd();
    if (!play.IsSolved()) {
        const int endMan = PeopleDestinationUsable() ? peopleDestY * BoardWidth + peopleDestX : -1;
        // The Method4 options' limits hold as for the strong solve: the memory budget, and
        // the time after which the window's cancel check stops it.
        StrongSolver solver;
        SetUpPlayAidSolver(solver, 0, endMan);
        BoardArray solution;
        int code = RESULT_INTERRUPTED;
        bool timedOut = false;
        stopRequest_.store(false);
        solveRunning_ = true;
        {
            AidProgress progress(Pick("Now solving...", "正在求解..."));
            SolveLimits limits(Settings().maxSolveMemoryMb, Settings().maxSolveTime);
            code = SolveOnWorker(solver, start, solution, stopRequest_, {},
                                 int64_t{Settings().maxSolveTime} * 1000);
            limits.End();
            timedOut = limits.TimedOut();
        }
        solveRunning_ = false;
        if (stopRequest_.exchange(false)) return;
        if (code == RESULT_INTERRUPTED && timedOut) {
            Framework().MessageBox(TimeLimitMessage(Settings().maxSolveTime));
            return;
        }
        if (code != RESULT_OK) {
            ShowResultMessage(code);
            return;
        }
        const LurdText text = BuildLurd(solution, start.manX, start.manY);
        if (!text.AllStraightPushes()) {
            Framework().MessageBox(
                Pick("The solver's answer did not check out.", "求解结果校验失败。"));
            return;
        }
        letters += text.text;
    }
    // The moves played and the solver's, replayed from the level's start.
    BoardArray replayed;
    const ReplayResult result = ReplayLurd(replayed, board, letters);
    // With a people destination the man must be able to reach it at the end.
    const bool destinationMet =
        !PeopleDestinationUsable() ||
        (result.code == LURD_OK && (replayed.Last().At(peopleDestX, peopleDestY) & CELL_MAN) != 0);
    if (result.code != LURD_OK || !destinationMet) {
        Framework().MessageBox(
            Pick("The solver's answer did not check out.", "求解结果校验失败。"));
        return;
    }
    CopyTextToClipboard(letters);
    KeepInLibrary(letters, ORIGIN_STRONG);
    Framework().MessageBox(
        Format(Pick("Solved!\nPush=%d,Move=%d\nAnswer in text format(LRud) has been put to "
                    "clipboard.",
                    "求解成功!\n推动=%d,移动=%d\n文本格式(LRud)答案已经输入剪贴板。"),
               result.pushes, result.moves));
    InstallAnswer(std::move(replayed));
}

}  // namespace hm
