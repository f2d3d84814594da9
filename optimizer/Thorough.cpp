// The thorough mode of the optimizer: vicinity searches and pass after pass of windows,
// each on the answer the previous one left, under a time budget.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "framework/Language.h"
#include "framework/Progress.h"
#include "framework/Services.h"
#include "optimizer/Optimizer.h"
#include "optimizer/Vicinity.h"
#include "optimizer/WindowWalk.h"
#include "solver4/ResultCodes.h"

namespace hm {

namespace {

// The state limits of the rounds of passes when the user set none: a round of moderate
// searches first, so that the windows that fit them gain early, then a round that
// retries the windows that ran out of states with a ten times larger limit.
constexpr int ROUND_STATES[] = {200000, 2000000};

// Distinct boxes the answer pushes from state `begin` on: a window of that many boxes
// spans the rest of the answer.
int BoxesPushed(const BoardArray& answer, int begin) {
    static BoxLabels labels;
    return WindowEnd(answer, begin, MAX_SQUARES, labels).boxes;
}

// The window passes of the thorough mode on `working` (see OptimizeThoroughly), under the
// current progress sink's cancel checks. True when they ended by a stop (cancel or
// deadline) rather than by running out of passes.
bool RunWindowPasses(const OptimizeRequest& request, const GBoard& goals, WindowMemo& memo,
                     int& pass, BoardArray& working) {
    const int begin = request.beginStep < 0 ? 0 : request.beginStep;
    const int boxesOnBoard = BoxesOnBoard(goals);
    StretchCounts best = CountAnswer(request, working);
    std::vector<int> rounds(std::begin(ROUND_STATES), std::end(ROUND_STATES));
    if (request.maxNodes > 0) rounds.assign(1, request.maxNodes);
    for (int states : rounds) {
        SavedStateLimit limit(states);
        OptimizeRequest windows = request;
        windows.thorough = false;
        windows.beginStep = begin;
        windows.full = false;
        int direction = 0;  // +1 while the windows grow, -1 while they shrink
        for (;;) {
            ProgressPump();
            if (ProgressCancelRequested()) return true;
            ProgressAddLine(Format(
                Pick("\nThorough optimization, pass %d: %d boxes, %s, %d states.",
                     "\n深度优化第%d轮: %d个箱子, %s, %d个状态。"),
                ++pass, windows.numBoxes,
                windows.full ? Pick("Better", "质量优先") : Pick("Quicker", "速度优先"), states));
            WindowWalk walk = RunWindows(windows, working, &memo);
            RestoreGoals(working, goals);
            if (walk.stopped) return true;

            // Every replacement was no worse than its stretch, so the answer is no worse
            // than before the pass; while a pass gains, the same windows go again over
            // the changed answer.
            StretchCounts now = CountAnswer(request, working);
            const bool gained = !NoWorse(request.mode, best, now);
            best = now;
            if (gained) continue;

            // Nothing gained with these windows. When they mostly fit the state limit,
            // the same size goes again with every box movable (Better after Quicker),
            // then the windows grow by one box until one spans every box pushed from the
            // begin step. When most Quicker windows outgrew the limit at the size the
            // round began with, they shrink instead, down to two boxes, while they still
            // outgrow it; the next round retries the large ones with a larger limit.
            const bool tooLarge = walk.unfinished * 2 > walk.searched;
            if (direction == 0 && !windows.full) direction = tooLarge ? -1 : 1;
            if (!tooLarge && !windows.full && windows.numBoxes < boxesOnBoard) {
                windows.full = true;
                continue;
            }
            windows.full = false;
            if (direction > 0 && !tooLarge && windows.numBoxes < BoxesPushed(working, begin)) {
                ++windows.numBoxes;
                continue;
            }
            if (direction < 0 && tooLarge && windows.numBoxes > 2) {
                --windows.numBoxes;
                continue;
            }
            break;
        }
    }
    return false;
}

}  // namespace

void OptimizeThoroughly(const OptimizeRequest& request, const BoardArray& source,
                        BoardArray& working) {
    working.Copy(source);
    const int begin = request.beginStep < 0 ? 0 : request.beginStep;
    if (working.GetSize() <= 1 || begin >= working.GetSize() - 1 || request.numBoxes < 1) return;

    OptimizerProgress progress;
    DeadlineProgress deadline(request.seconds);
    GBoard goals;
    goals.CopyFrom(working.GetAt(0));
    WindowMemo memo;
    int pass = 0;

    // The vicinity search leaves the answer's route where a detour near it is shorter,
    // and its narrow spreads take little time: it goes first, with four fifths of the
    // budget (on small levels it finishes its widest spread well before). The window
    // passes then rearrange the pushes of a few boxes at a time over any distance, with
    // half of what is left; the vicinity search goes on with the rest, from where it
    // stopped, or from the narrowest spread when the windows gained. (On xsokoban-odd at
    // 10 s, three fifths for the vicinity search gave 20 moves more in all.)
    OptimizeRequest vicinity = request;
    vicinity.vicinity.clear();
    vicinity.beginStep = begin;
    size_t stage = 0;
    bool scheduleDone = false;
    const double budget = deadline.BudgetMs() / 1000.0;
    for (int round = 0; round < 3; ++round) {
        // What is left of the budget, and this part's share of it.
        const double left = budget <= 0 ? 0 : budget - deadline.ElapsedMs() / 1000.0;
        if (budget > 0 && left <= 0) break;
        const bool windows = round == 1;
        if (!windows && scheduleDone) continue;
        const double share = budget <= 0  ? 0
                             : round == 0 ? left * 0.8
                             : round == 1 ? left * 0.5
                                          : left;
        DeadlineProgress part(share > 0 ? std::max(share, 0.001) : 0);
        if (windows) {
            const StretchCounts before = CountAnswer(request, working);
            RunWindowPasses(request, goals, memo, pass, working);
            const StretchCounts after = CountAnswer(request, working);
            if (!NoWorse(request.mode, before, after)) {
                stage = 0;
                scheduleDone = false;
            }
        } else {
            const VicinityRun run = RunVicinity(vicinity, working, stage);
            stage = run.stage;
            scheduleDone = run.code == RESULT_OK;
            // Past the memory budget the wider spreads would not fit either.
            if (run.code == RESULT_OUT_OF_MEMORY) scheduleDone = true;
        }
        if (deadline.Cancelled()) break;
    }
    RestoreGoals(working, goals);
}

}  // namespace hm
