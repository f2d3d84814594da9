// The entry points of the optimal searches: set-up, static analysis, initial check,
// search; memory exhaustion anywhere inside becomes -99.

#include <new>

#include "solver4/AnswerRebuild.h"
#include "solver4/Deadlock.h"
#include "solver4/OptimalSearch.h"
#include "solver4/ResultCodes.h"
#include "solver4/StaticAnalysis.h"

namespace hm {

namespace {

// What every entry point does before its search: set-up, static analysis and the
// initial check of the start position; 0 when the search may start.
int Prepare(const GBoard& problem) {
    ResetOptimalSearchStats();
    MemoryBudget::Instance().ResetPeak();
    Solver().problemBoard = &problem;
    const int r = SolverSetup(problem);
    if (r != RESULT_OK) return r;
    StaticAnalysis();
    if (!InitialCheck()) return RESULT_NO_SOLUTION;
    return RESULT_OK;
}

// A whole-level search with the forced pushes put in front of its answer.
int SolveWholeLevel(const GBoard& problem, BoardArray& answer, int (*search)(BoardArray&)) {
    try {
        const int prepared = Prepare(problem);
        if (prepared != RESULT_OK) return prepared;
        Solver().phase = 0;
        const int r = search(answer);
        if (r == RESULT_OK) ReplayPrePushes(answer);
        return r;
    } catch (const std::bad_alloc&) {
        return RESULT_OUT_OF_MEMORY;
    }
}

}  // namespace

int SolveBestPush(const GBoard& problem, BoardArray& answer) {
    try {
        const int prepared = Prepare(problem);
        if (prepared != RESULT_OK) return prepared;
        return RunBestPush(answer);
    } catch (const std::bad_alloc&) {
        return RESULT_OUT_OF_MEMORY;
    }
}

int SolveBestPushBestMove(const GBoard& problem, BoardArray& answer) {
    return SolveWholeLevel(problem, answer, BestPushBestMoveSearch);
}

int SolveBestMoveBestPush(const GBoard& problem, BoardArray& answer) {
    return SolveWholeLevel(problem, answer, BestMoveSearch);
}

}  // namespace hm
