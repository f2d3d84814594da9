#pragma once
// A strong solve on a worker thread for the play aids (hint, solve from the position
// reached): this thread passes the solver's lines to the open progress window, pumps it,
// and turns its Cancel, or a stop request of the document, into the solver's stop flag.

#include <atomic>

#include "board/Board.h"
#include "board/BoardArray.h"
#include "strongsolver/StrongSolver.h"

namespace hm {

// Solves `start` (editing form, the current level size) with `solver`; the codes are
// StrongSolver::Solve's, RESULT_INTERRUPTED also when the thread could not start.
int SolveOnWorker(StrongSolver& solver, const GBoard& start, BoardArray& solution,
                  const std::atomic<bool>& stopRequest);

}  // namespace hm
