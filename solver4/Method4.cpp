#include "solver4/Method4.h"

#include <new>

#include "framework/Language.h"
#include "framework/Progress.h"
#include "solver4/AnswerRebuild.h"
#include "solver4/Deadlock.h"
#include "solver4/PlainSearch.h"
#include "solver4/ResultCodes.h"
#include "solver4/StaticAnalysis.h"

namespace hm {

namespace {

// Puts back what a phase changes (a byte of the level, the man's square, the settings
// with the required final man square, the phase number) when the phase ends by any way.
class PhaseGuard {
public:
    explicit PhaseGuard(int forbiddenSquare)
        : square_(forbiddenSquare),
          forbidden_(Solver().info[forbiddenSquare].boxForbidden),
          man_(Solver().manSquare) {}
    ~PhaseGuard() {
        SolverState& st = Solver();
        st.info[square_].boxForbidden = forbidden_;
        st.manSquare = man_;
        st.phase = 0;
    }
    PhaseGuard(const PhaseGuard&) = delete;
    PhaseGuard& operator=(const PhaseGuard&) = delete;

private:
    int square_;
    uint8_t forbidden_;
    int16_t man_;
    SolverSettingsScope settings_;
};

}  // namespace

int RunGoalRoomPhases(PhaseSearch search, BoardArray& answer, bool honourSkips) {
    SolverState& st = Solver();
    SolverSettings& set = Settings();
    // No goal room, or the macro is off: one search of the whole level.
    if (set.useGoalRoomMacro == 0 || st.gateSquare == 0) {
        st.phase = 0;
        int r = search(answer);
        if (r == RESULT_OK) ReplayPrePushes(answer);
        return r;
    }
    // The two phase answers.
    BoardArray room;
    BoardArray boxArea;
    const int outside = st.gateSquare - st.dirStep[st.gateDir];
    const int inside = st.gateSquare + st.dirStep[st.gateDir];
    const bool runRoom = !honourSkips || set.skipPhase1 == 0;
    const bool runBoxArea = !honourSkips || set.skipPhase2 == 0;
    // Phase 1, the goal room filled through the gate.
    if (runRoom) {
        int r;
        {
            PhaseGuard guard(outside);
            st.manSquare = static_cast<int16_t>(outside);
            st.info[outside].boxForbidden = 1;
            st.phase = 1;
            ProgressAddLine(Pick("Phase 1 begin.", "第一阶段搜索开始。"));
            try {
                r = search(room);
            } catch (...) {
                ProgressAddLine(Pick("Phase 1 end.", "第一阶段搜索结束。"));
                throw;
            }
            ProgressAddLine(Pick("Phase 1 end.", "第一阶段搜索结束。"));
        }
        if (r != RESULT_OK) return r;
    }
    // Phase 2, the boxes delivered onto the gate.
    if (runBoxArea) {
        int r;
        {
            PhaseGuard guard(inside);
            st.info[inside].boxForbidden = 1;
            st.phase = 2;
            set.endManCol = st.Column(outside);
            set.endManRow = st.Row(outside);
            ProgressAddLine(Pick("Phase 2 begin.", "第二阶段搜索开始。"));
            try {
                r = search(boxArea);
            } catch (...) {
                ProgressAddLine(Pick("Phase 2 end.", "第二阶段搜索结束。"));
                throw;
            }
            ProgressAddLine(Pick("Phase 2 end.", "第二阶段搜索结束。"));
        }
        if (r != RESULT_OK) return r;
    }
    // The answer.
    answer.RemoveAll();
    if (runRoom && runBoxArea) {
        MergePhaseAnswers(room, boxArea, answer);
        ReplayPrePushes(answer);
    } else if (runRoom) {
        AppendAnswer(room, answer);
    } else {
        AppendAnswer(boxArea, answer);
        ReplayPrePushes(answer);
    }
    return RESULT_OK;
}

int RunPlainSearch(BoardArray& answer) {
    return RunGoalRoomPhases(PlainSearch, answer, true);
}

int SolveMethod4(const GBoard& problem, BoardArray& answer) {
    SolverState& st = Solver();
    ResetSolveSearchStats();
    MemoryBudget::Instance().ResetPeak();
    try {
        // The problem, set up and analysed.
        st.problemBoard = &problem;
        st.phase = 0;
        int r = SolverSetup(problem);
        if (r != RESULT_OK) return r;
        StaticAnalysis();
        // The start position alone may prove the level unsolvable.
        if (!InitialCheck()) return RESULT_NO_SOLUTION;
        // The search, on the whole level or phase by phase. The answer is built
        // aside so that it stays unchanged on every result but success.
        BoardArray result;
        r = RunPlainSearch(result);
        if (r == RESULT_OK) answer.Copy(result);
        return r;
    } catch (const std::bad_alloc&) {
        return RESULT_OUT_OF_MEMORY;
    }
}

}  // namespace hm
