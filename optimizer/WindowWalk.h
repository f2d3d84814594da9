#pragma once
// The pieces of the optimizer that the single pass and the thorough mode share: one walk
// of windows along an answer, the comparison of two answers in a mode's measure, and the
// run's progress window and state limit.

#include <cstdint>
#include <unordered_map>

#include "board/BoardArray.h"
#include "optimizer/Optimizer.h"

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

// Sets the solver's state limit and restores the previous one on every way out.
class SavedStateLimit {
public:
    explicit SavedStateLimit(int limit);
    ~SavedStateLimit();
    SavedStateLimit(const SavedStateLimit&) = delete;
    SavedStateLimit& operator=(const SavedStateLimit&) = delete;

private:
    int saved_;
};

}  // namespace hm
