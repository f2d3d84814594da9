#pragma once
// The optimal searches of Method4 and their entry points.
//
// - BestPushSearch: breadth first over pushes with the canonical man square; the first
//   meeting with a solved position has the fewest pushes. Runs on the whole level or on
//   one goal-room phase (RunBestPush).
// - BestPushBestMoveSearch: the same order over pushes with the man's exact square and
//   the moves counted; among the solutions with the fewest pushes, one with the fewest
//   moves. Whole level only.
// - BestMoveSearch: uniform cost over moves with the man's exact square; the fewest
//   moves and, among those, the fewest pushes. Whole level only.
//
// All three are one-sided: the solved positions are goal states in the visited table
// only. They return 0 (answer built: one board per push), 10 (no solution, also when no
// goal state exists), 11 (the state count passed maxStates) or 12 (stopped at a
// progress step). They release their pool and tables on every way out; memory
// exhaustion leaves them as std::bad_alloc.
//
// The required final man square (endManCol, endManRow): for BestPushSearch the man must
// be able to walk there after the last push; for the two move-counting searches he must
// stand there right after the last push. A square outside the level matches nothing.

#include "board/BoardArray.h"
#include "solver4/SearchCore.h"

namespace hm {

// Figures of the optimal searches since the last entry point began (both phases of a
// goal-room split added up), for reports and benchmarks.
struct OptimalStats {
    int64_t states = 0;        // the searches' state counts
    int64_t visited = 0;       // records in the visited tables at the end of the runs
    size_t recordSize = 0;     // bytes per pool record
    size_t storeBytes = 0;     // largest pool plus visited table of a run
    int64_t storeRecords = 0;  // records in the visited table of that run
};
const OptimalStats& OptimalSearchStats();
void ResetOptimalSearchStats();

int BestPushSearch(BoardArray& answer);
int BestPushBestMoveSearch(BoardArray& answer);
int BestMoveSearch(BoardArray& answer);

// The push-optimal goal-room driver: one BestPushSearch on the whole level, or, when
// the analysis found a goal room and useGoalRoomMacro is set, phase 1 (the room) and
// phase 2 (the box area) merged; the forced pre-pushes go in front on success. The
// split can cost more pushes than the optimum of the whole level. The settings and the
// squares changed for a phase are restored afterwards.
int RunBestPush(BoardArray& answer);

// Entry points: set-up, static analysis, initial check, then the search. 0 with the
// answer filled (the forced pre-pushes in front), 10, 11, 12, the set-up codes 84 to 87
// unchanged, or -99 when memory ran out.
int SolveBestPush(const GBoard& problem, BoardArray& answer);
int SolveBestPushBestMove(const GBoard& problem, BoardArray& answer);
int SolveBestMoveBestPush(const GBoard& problem, BoardArray& answer);

}  // namespace hm
