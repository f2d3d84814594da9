// The solvers on any level at small state limits, with varied settings: Method4's four
// searches, the strong solver (one thread, a small memory budget) and Method1. Every
// answer passes the check the application gives it and is turned into LURD text and
// replayed from the level's start: it must solve the level. A solved level's answer then
// goes through the optimizer (windows, or the vicinity search alone, which must not
// lengthen it), whose result must replay too, and which must leave the solver's settings
// as it found them.

#include <cstring>
#include <sstream>
#include <utility>

#include "FuzzInput.h"
#include "board/Xsb.h"
#include "document/AnswerCheck.h"
#include "document/Lurd.h"
#include "optimizer/Optimizer.h"
#include "solver1/Method1.h"
#include "solver4/Method4.h"
#include "solver4/ResultCodes.h"
#include "strongsolver/StrongSolver.h"

namespace {

using namespace hm;

using Entry = int (*)(const GBoard&, BoardArray&);
constexpr Entry ENTRIES[] = {SolveMethod4, SolveBestPush, SolveBestPushBestMove,
                             SolveBestMoveBestPush};

void CheckReplays(const GBoard& problem, const BoardArray& answer, const char* what,
                  const AnswerGoal& goal = AnswerGoal{}) {
    fuzz::Check(CheckAnswer(problem, answer, goal).Ok(),
                std::string(what) + ": the answer fails its check");
    const LurdText text = BuildLurd(answer, problem.manX, problem.manY);
    fuzz::Check(text.AllStraightPushes(), std::string(what) + ": a step is not one push");
    BoardArray replayed;
    const ReplayResult result = ReplayLurd(replayed, problem, text.text);
    fuzz::Check(result.code == LURD_OK, std::string(what) + ": the answer does not solve");
    fuzz::Check(result.pushes == text.pushes, std::string(what) + ": push count differs");
}

// The strong solver under the run's state limit and the required final man square, if
// any (a wall there means anywhere). A solved level's answer must pass its check.
int SolveStrong(const GBoard& problem, int limit, int endCol, int endRow, BoardArray& answer) {
    StrongSolver solver;
    solver.settings.maxStates = limit;
    solver.settings.memoryBytes = int64_t{256} << 20;
    solver.settings.threads = 1;
    AnswerGoal goal;
    if (endCol >= 0 && !IsWall(problem.At(endCol, endRow))) {
        solver.settings.endMan = endRow * BoardWidth + endCol;
        goal.endManX = endCol, goal.endManY = endRow;
    }
    const int code = solver.Solve(problem, BoardWidth, BoardHeight, answer);
    fuzz::Check(code == RESULT_OK || code == RESULT_NO_SOLUTION || code == RESULT_LIMIT_REACHED ||
                    code == RESULT_OUT_OF_MEMORY || (code >= 84 && code <= 87),
                "strong: unknown result code " + std::to_string(code));
    fuzz::Check(code == RESULT_OK || answer.IsEmpty(), "strong: a failed solve changed the answer");
    if (code == RESULT_OK) CheckReplays(problem, answer, "strong", goal);
    return code;
}

// Method1 (its own codes; it ignores the final man square).
int SolveOne(const GBoard& problem, BoardArray& answer) {
    const Method1Result result = SolveMethod1(problem, answer);
    const int code = result.code;
    fuzz::Check(code == METHOD1_SOLVED || code == METHOD1_TOO_MANY_BOXES ||
                    code == METHOD1_NO_SOLUTION || code == METHOD1_OUT_OF_QUEUE ||
                    code == METHOD1_TOO_HIGH || code == METHOD1_TOO_WIDE ||
                    code == METHOD1_OUT_OF_MEMORY || (code >= 84 && code <= 87),
                "method1: unknown result code " + std::to_string(code));
    fuzz::Check(code == METHOD1_SOLVED || answer.IsEmpty(),
                "method1: a failed solve changed the answer");
    if (code == METHOD1_SOLVED) CheckReplays(problem, answer, "method1");
    return code == METHOD1_SOLVED ? RESULT_OK : code;
}

}  // namespace

// Bytes: method (low two bits: which of Method4's four; bits 4 and 5: 1 the strong
// solver, 2 Method1, else Method4) and switches, state limit, settings, the required final man
// square, then the level in XSB text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HeadlessServices services;
    fuzz::FreshProcessState(services);
    fuzz::Bytes input(data, size);
    const uint8_t choice = input.Byte();
    const int limit = 1 + input.Byte() * 40;  // up to about ten thousand states
    const uint8_t switches = input.Byte();
    const uint8_t endMan = input.Byte();
    const uint8_t optimize = input.Byte();

    SolverSettings& settings = Settings();
    settings.maxStates = limit;
    settings.maxVolumeTime = 1;
    settings.useFreezeTest = switches & 1;
    settings.useCorralTest = (switches >> 1) & 1;
    settings.useTunnelMacro = (switches >> 2) & 1;
    settings.useGoalRoomMacro = (switches >> 3) & 1;
    settings.sideMode = ((switches >> 4) & 3) % 3;
    const bool skipping = (switches & 0xC0) != 0;
    settings.skipPhase1 = (switches >> 6) & 1;
    settings.skipPhase2 = settings.skipPhase1 == 0 ? (switches >> 7) & 1 : 0;

    GBoard problem;
    std::istringstream in(input.Rest());
    if (ReadXsb(in, problem) != XSB_OK) {
        SetFramework(nullptr);
        return 0;
    }
    TakeManFromCells(problem);
    if (endMan != 0) {
        settings.endManCol = (endMan & 0x0F) % BoardWidth;
        settings.endManRow = (endMan >> 4) % BoardHeight;
    }

    BoardArray answer;
    const int family = (choice >> 4) & 3;
    bool checkedSolved = false;
    if (family == 1) {
        checkedSolved = SolveStrong(problem, limit, endMan != 0 ? settings.endManCol : -1,
                                    settings.endManRow, answer) == RESULT_OK;
    } else if (family == 2) {
        checkedSolved = SolveOne(problem, answer) == RESULT_OK;
    } else {
        const int method = choice % 4;
        const int code = ENTRIES[method](problem, answer);
        fuzz::Check(code == RESULT_OK || code == RESULT_NO_SOLUTION ||
                        code == RESULT_LIMIT_REACHED || code == RESULT_OUT_OF_MEMORY ||
                        (code >= 84 && code <= 87),
                    "unknown result code " + std::to_string(code));
        fuzz::Check(code == RESULT_OK || answer.IsEmpty(), "a failed solve changed the answer");
        // A plain answer with a goal-room phase switched off covers only that phase.
        const bool partial = method == 0 && skipping && Solver().gateSquare != 0;
        if (code == RESULT_OK && !partial) {
            CheckReplays(problem, answer, "solver");
            checkedSolved = true;
        }
    }
    if (checkedSolved) {
        OptimizeRequest request;
        request.manX = problem.manX;
        request.manY = problem.manY;
        request.mode = optimize % 3;
        request.numBoxes = 1 + (optimize >> 2) % 4;
        request.full = (optimize & 0x80) != 0;
        request.maxNodes = limit;
        // The vicinity search alone, one to three boxes moved together.
        if ((optimize & 0x40) != 0)
            request.vicinity.assign(1 + (optimize >> 2) % 3, 1 + (optimize >> 4) % 4);
        const SolverSettings before = Settings();
        BoardArray working;
        OptimizeAnswer(request, answer, working);
        const SolverSettings& after = Settings();
        fuzz::Check(after.maxStates == before.maxStates && after.endManCol == before.endManCol &&
                        after.endManRow == before.endManRow,
                    "the optimizer left the solver settings changed");
        CheckReplays(problem, working, "optimizer");
        if (!request.vicinity.empty()) {
            const LurdText was = BuildLurd(answer, problem.manX, problem.manY);
            const LurdText now = BuildLurd(working, problem.manX, problem.manY);
            const bool movesFirst = request.mode == OPTIMIZE_MOVE_PUSH;
            fuzz::Check(movesFirst
                            ? std::pair(now.moves, now.pushes) <= std::pair(was.moves, was.pushes)
                            : std::pair(now.pushes, now.moves) <= std::pair(was.pushes, was.moves),
                        "the vicinity search lengthened an answer");
        }
    }
    ReleaseStatePool();
    SetFramework(nullptr);
    return 0;
}
