#pragma once
// The pieces of the optimizer that the single pass and the thorough mode share: one walk
// of windows along an answer, the comparison of two answers in a mode's measure, and the
// run's progress window and state limit.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "board/BoardArray.h"
#include "framework/Progress.h"
#include "optimizer/Optimizer.h"
#include "solver4/SolverState.h"

namespace hm {

// What one walk of windows did.
struct WindowWalk {
    bool stopped = false;  // a cancel request (or the thorough mode's deadline) ended it
    int searched = 0;      // windows whose small level was searched
    int unfinished = 0;    // of those, the ones that hit the state limit
};

// The windows one thorough run has searched. A window's small level (its boxes, walls,
// goals and the man's square), its required final man square and the state limit decide
// what the search returns, so a window met again is passed over unless it ran out of
// states under a smaller limit than now.
class WindowMemo {
public:
    bool ShouldSearch(uint64_t key, int limit) const;
    void Record(uint64_t key, int limit, bool unfinished);

private:
    std::unordered_map<uint64_t, int> tried_;  // the limit it ran out of; int max: finished
};

// The key of a window's search in a WindowMemo.
uint64_t WindowKey(const GBoard& small, Square finish);

// Walks the windows of `request` along `working` from its begin step and puts every
// window's solution in place when it is no worse than the stretch it replaces. Uses the
// solver's current state limit; the replaced stretches carry the small levels' goals
// until RestoreGoals. Stops after the window that reaches the end, or on a cancel
// request: the stretches replaced so far stay, so `working` is always a valid answer.
// With a memo, windows searched before are passed over (see WindowMemo).
WindowWalk RunWindows(const OptimizeRequest& request, BoardArray& working, WindowMemo* memo);

// Gives every state of `working` the goals of `goals`.
void RestoreGoals(BoardArray& working, const GBoard& goals);

// The number of boxes on `board`.
int BoxesOnBoard(const GBoard& board);

// The counts of the whole answer `answer` of the request's level.
StretchCounts CountAnswer(const OptimizeRequest& request, const BoardArray& answer);

// True when `now` is no worse than `before`: fewer pushes, then fewer moves, in the push
// modes; moves first in the move mode.
bool NoWorse(int mode, const StretchCounts& now, const StretchCounts& before);

// The progress window of a run: opened on construction, closed on every way out.
class OptimizerProgress {
public:
    OptimizerProgress();
    ~OptimizerProgress();
    OptimizerProgress(const OptimizerProgress&) = delete;
    OptimizerProgress& operator=(const OptimizerProgress&) = delete;
};

// Sets the solver's state limit for a run and restores every solver setting (the limit
// and the windows' required final man squares among them) on every way out.
class SavedStateLimit {
public:
    explicit SavedStateLimit(int limit);
    SavedStateLimit(const SavedStateLimit&) = delete;
    SavedStateLimit& operator=(const SavedStateLimit&) = delete;

private:
    SolverSettingsScope saved_;
};

// Stands in for the run's progress window while the optimizer runs: lines, pumps and
// work reports go through to it, and the searches' cancel checks also stop them when the
// time budget is spent (no budget when `seconds` is 0 or less). A cancel request of the
// user is remembered, so that it ends every later pass.
class DeadlineProgress : public ProgressSink {
public:
    explicit DeadlineProgress(double seconds);
    ~DeadlineProgress() override;
    DeadlineProgress(const DeadlineProgress&) = delete;
    DeadlineProgress& operator=(const DeadlineProgress&) = delete;

    void AddLine(const std::string& line) override;
    void PumpMessages() override;
    bool ReadAndClearCancel() override;
    void ReportWork(int64_t states, int64_t bytesInUse, int64_t bytesAllowed) override;

    // Milliseconds since the start, and of the budget (0 for none).
    uint32_t ElapsedMs() const;
    uint32_t BudgetMs() const { return budget_; }
    bool Cancelled() const { return cancelled_; }

private:
    ProgressSink* outer_;
    uint32_t start_;
    uint32_t budget_;
    bool cancelled_ = false;
};

}  // namespace hm
