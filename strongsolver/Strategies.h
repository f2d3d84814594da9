#pragma once
// The strong solver's strategies, one class each, and the strategy table: which of them
// run on which thread of a run, with which share of its time. Every forward strategy is
// a Search with its own plan (features, ordering, advisors) and every backward one a
// PullSearch; move generation, pruning and answer building are theirs to share.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "strongsolver/Budget.h"
#include "strongsolver/Level.h"
#include "strongsolver/PullSearch.h"
#include "strongsolver/Search.h"
#include "strongsolver/SearchTask.h"

namespace hm::strong {

// Forward, greedy: one list, best-first by the assignment bound (newest first among
// equals); single pushes along tunnels; advisor: goal macros.
class GreedySearch final : public Search {
public:
    GreedySearch(const Level& level, RunControl& control, Budget& budget)
        : Search(level, Plan(), control, budget) {}
    static SearchPlan Plan();
};

// Forward by feature cells: boxes misplaced (a room packed out of its fill order counts
// as misplaced) and floor areas; advised moves first, then the bound; single pushes;
// advisors: goal macros, the packing advisor, moves that join floor areas.
class CellsSearch final : public Search {
public:
    CellsSearch(const Level& level, RunControl& control, Budget& budget)
        : Search(level, Plan(), control, budget) {}
    static SearchPlan Plan();
};

// Forward by feature cells with box moves: each move takes one box to any square it can
// reach, goals filled in any order; advisors: moves onto goals, moves that join floor
// areas, moves that give the man more room (the explorer).
class BoxMoveSearch final : public Search {
public:
    BoxMoveSearch(const Level& level, RunControl& control, Budget& budget)
        : Search(level, Plan(), control, budget) {}
    static SearchPlan Plan();
};

// BoxMoveSearch keeping to the goal areas' fill orders (the next goal, or a later one that
// stands in no earlier step's way): it leaves positions out, so it finds answers but never
// proves a level unsolvable. Advisor as well: moves that take a box out of the way of a
// goal area's next packing step (PackingLane).
class FillOrderSearch final : public Search {
public:
    FillOrderSearch(const Level& level, RunControl& control, Budget& budget)
        : Search(level, Plan(), control, budget) {}
    static SearchPlan Plan();
};

// Backward, one list best-first by the pull distance to the start squares; single pulls
// along tunnels.
class BackwardSearch final : public PullSearch {
public:
    BackwardSearch(const Level& level, RunControl& control, Budget& budget)
        : PullSearch(level, control, budget, false) {}
};

// Backward by feature cells: boxes off their start squares, floor areas, a box in a
// doorway or on a start square that gates others (StartGates) kept apart.
class BackwardCellsSearch final : public PullSearch {
public:
    BackwardCellsSearch(const Level& level, RunControl& control, Budget& budget)
        : PullSearch(level, control, budget, true) {}
};

// The feature-space search (FessSearch.h): feature cells of packing in the packing order,
// floor areas, blocked links between rooms and boxes out of plan, visited in turn; box
// moves of any length; one advisor per feature and the explorer.

enum class StrategyId { GREEDY, CELLS, BOX_MOVES, FILL_ORDER, BACKWARD, BACKWARD_CELLS, FESS };
constexpr int STRATEGY_COUNT = 7;

struct Strategy {
    StrategyId id;
    const char* name;  // as `solve --strategy` and `bench` name it
    // A backward search meets the forward searches of its thread: each looks for its
    // new positions in the other's store.
    bool backward;
    // Expansions in one turn of its thread: an expansion costs each search differently
    // (a box move many single pushes, a pull less than a push).
    int64_t slice;
};

const Strategy& StrategyOf(StrategyId id);
// The strategy of this name, or nullptr.
const Strategy* FindStrategy(const std::string& name);
std::unique_ptr<SearchTask> MakeSearch(StrategyId id, const Level& level, RunControl& control,
                                       Budget& budget);

// A search of a thread's turns, and its weight: with turns by time, each search of a
// thread gets the share of the thread's time its weight gives it.
struct Turn {
    StrategyId strategy;
    double weight;
};
struct ThreadPlan {
    std::vector<Turn> turns;
};

// The strategy table: the threads of a run of `threads` threads (one or more) and their
// searches. A run of several threads may use fewer than it was given: the table has no
// more searches to give them.
std::vector<ThreadPlan> Schedule(int threads);
// One strategy alone on one thread: deterministic, as the bench and comparisons run it.
std::vector<ThreadPlan> Alone(StrategyId id);

}  // namespace hm::strong
