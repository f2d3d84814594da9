#pragma once
// The Method4 entry points. Each takes the problem (in the current level size, read
// only, alive during the call) and the caller's answer array, and returns a result code
// (solver4/ResultCodes.h): 0 solved (the answer holds the positions from the start to
// the solved position, man-region form), 10 no solution, 11 state limit, 12 stopped,
// 84 to 87 invalid level, -99 memory exhausted anywhere inside the call. On any code but
// 0 the answer is left as it was. Not re-entrant: one solve at a time.

#include "board/Board.h"
#include "board/BoardArray.h"

namespace hm {

// Any solution: set-up, static analysis, initial check, then the plain search with the
// goal-room phases (RunPlainSearch).
int SolveMethod4(const GBoard& problem, BoardArray& answer);

// The plain driver: one search of the whole level, or, with a goal room and the
// goal-room macro on, phase 1 (goal room) and phase 2 (box area) as the skip settings
// allow, merged, with the forced pre-pushes in front.
int RunPlainSearch(BoardArray& answer);

// One phase search of the goal-room drivers (PlainSearch or a push-optimal search).
using PhaseSearch = int (*)(BoardArray& answer);

// The goal-room driver around any phase search. With `honourSkips` clear both phases
// always run (the skip settings are not read). Writes the phase lines, sets `phase`,
// and restores boxForbidden of the gate's neighbours, manSquare, the required final man
// square and `phase` on every way out.
int RunGoalRoomPhases(PhaseSearch search, BoardArray& answer, bool honourSkips);

}  // namespace hm

// The push-optimal and move-optimal entry points.
#include "solver4/OptimalSearch.h"
