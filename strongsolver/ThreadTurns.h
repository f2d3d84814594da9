#pragma once
// One thread of a strong run: its searches of the strategy table take turns until one
// ends the run or all have ended.

#include <functional>
#include <memory>

#include "solver4/ResultCodes.h"
#include "strongsolver/Budget.h"
#include "strongsolver/Level.h"
#include "strongsolver/SearchTask.h"
#include "strongsolver/Strategies.h"

namespace hm::strong {

// A search of the run and how it ended (RESULT_INTERRUPTED until it has run).
struct Outcome {
    int code = RESULT_INTERRUPTED;
    std::unique_ptr<SearchTask> search;
};

// Runs `plan`'s searches, one Outcome each in `out`. Solved, unsolvable and out of
// memory end the whole run; a limit or a stop ends this thread's searches; a search that
// has tried all it may (backward, or keeping to the fill orders) just leaves the turns.
// By time, the next turn is the search furthest behind its share; else the searches
// take turns in order, which keeps a one-thread run repeatable. `report`, when set, is
// called after every turn.
void RunTurns(const Level& level, const ThreadPlan& plan, bool byTime, RunControl& control,
              Budget& budget, Outcome* out, const std::function<void()>& report);

}  // namespace hm::strong
