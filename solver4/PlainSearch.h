#pragma once
// The plain search of Method4: a bidirectional best-first search for any solution. The
// forward side pushes boxes from the start position, the backward side pulls boxes from
// the solved positions; each side expands its best-scored open state, box by box, every
// position one box can reach in one go (the one-box macro), boxes sliding along tunnels
// without intermediate states (the tunnel macro). The run ends when the sides meet.
//
// One run works on the goal-room phase in Solver().phase (0 whole level, 1 goal room,
// 2 box area) and allocates its pool and sets at its start and releases them on every
// way out, exceptions included.

#include <cstdint>

#include "board/BoardArray.h"
#include "solver4/SearchCore.h"

namespace hm {

// Figures of the last search run (kept after the run for reports and benchmarks).
struct SearchStats {
    int64_t states = 0;          // states put into the open sets (both sides, roots included)
    int64_t forwardStates = 0;   // F
    int64_t backwardStates = 0;  // B
    int64_t visited = 0;         // records in the visited set at the end
    size_t poolBytes = 0;        // state pool at the end
    size_t visitedBytes = 0;     // visited table at the end
    size_t recordSize = 0;       // bytes per pool record
    // Of the whole solve: the largest pool plus visited table of a phase run, and the
    // records in that run's visited table (the bytes a stored state costs).
    size_t storeBytes = 0;
    int64_t storeRecords = 0;
};
const SearchStats& LastSearchStats();
// Adds the figures of a phase run to the statistics of the whole solve.
const SearchStats& SolveSearchStats();
void ResetSolveSearchStats();

// One run: 0 with `answer` holding the boards from the phase's start position to a goal
// position; 10 when the chosen side runs out of open states (or there is no goal
// state); 11 when maxStates < F + B at the top of the main loop; 12 on a stop request at
// a progress step. The answer is unchanged on every result but 0.
int PlainSearch(BoardArray& answer);

// The move list of one box expansion: entry 0 is the box's starting position, every
// other entry one new state whose parent is the entry it was reached from.
constexpr int MOVE_LIST_SIZE = 14400;

struct ExpandResult {
    int count = 0;                       // entries in the move list
    SearchState* meetForward = nullptr;  // set when the sides met
    SearchState* meetBackward = nullptr;
};

// Every position the box on b can reach with the other boxes fixed, by pushes (forward)
// or pulls (backward). `reach` holds the man's squares in s; the obstacleMap holds s and
// the search's free rows hold its free squares. New states go into `visited`; a state
// of the other side found there is a meeting. The obstacleMap is as found afterwards.
ExpandResult ExpandOneBox(SearchState* s, const ReachRows& reach, int b, bool forward,
                          BoxMove* moves, StateTable& visited);

// Scores (cost, higher is better) of a state of the given side.
void ClassScore(SearchState* t, bool forward);
void GateScore(SearchState* t, bool forward);

}  // namespace hm
