#pragma once
// A strong solve on a worker thread (Shift+F8 and the play aids: hint, solve from the
// position reached): this thread passes the solver's lines to the open progress window,
// pumps it, shows the solver's work, and turns its Cancel, or a stop request of the
// document, into the solver's stop flag.

#include <atomic>
#include <cstdint>

#include "board/Board.h"
#include "board/BoardArray.h"
#include "strongsolver/StrongSolver.h"

namespace hm {

// Solves `start` (editing form, the current level size) with `solver`; the codes are
// StrongSolver::Solve's. `starter` starts the worker (empty: std::thread). When no thread
// can be started (a process or memory limit), the solve runs on this thread instead, a
// progress line says so, the window's Cancel is read at each of the solver's progress
// lines, and `fallbackTimeLimitMs` (0 = none) bounds the run between them.
int SolveOnWorker(StrongSolver& solver, const GBoard& start, BoardArray& solution,
                  const std::atomic<bool>& stopRequest,
                  const StrongSolver::ThreadStarter& starter = {}, int64_t fallbackTimeLimitMs = 0);

}  // namespace hm
