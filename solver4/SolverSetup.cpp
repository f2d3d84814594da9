#include "solver4/ResultCodes.h"
#include "solver4/SolverState.h"

namespace hm {

SolverState g_solverState;
SolverSettings g_solverSettings;

void ResetSolverSettings() {
    Settings() = SolverSettings{};
}

// Left and right compare columns because s - 1 and s + 1 would otherwise wrap into the next row:
// with W = 10, square 20 minus 1 is 19, the end of the row above.
bool InBounds(int s, int d) {
    const SolverState& st = Solver();
    switch (d) {
        case DIR_LEFT:
            return st.Column(s) > 0;
        case DIR_DOWN:
            return st.Row(s) < st.H - 1;
        case DIR_RIGHT:
            return st.Column(s) < st.W - 1;
        default:
            return st.Row(s) > 0;
    }
}

namespace {

// Floods from a border square through non-wall squares, turning them into wall. Fails
// when it meets a goal, a start box or the man: they would be outside the level.
bool EncloseFrom(SolverState& st, int start) {
    // Visit turns a square into wall before stacking it, so no square is stacked twice and SQUARES
    // entries are enough.
    int16_t stack[SQUARES];
    int top = 0;
    auto visit = [&](int s) {
        // Wall counts as success: the flood merely stops there, which also makes corners and
        // squares flooded from an earlier border start cheap to repeat.
        if (st.wallMap[s] != 0) return true;
        if (st.goalMap[s] != 0 || st.startBoxMap[s] != 0 || s == st.manSquare) return false;
        st.wallMap[s] = 1;
        stack[top++] = static_cast<int16_t>(s);
        return true;
    };
    if (!visit(start)) return false;
    while (top > 0) {
        int s = stack[--top];
        for (int d = 0; d < 4; ++d)
            if (InBounds(s, d) && !visit(s + st.dirStep[d])) return false;
    }
    return true;
}

bool CheckEnclosure(SolverState& st) {
    for (int x = 0; x < st.W; ++x)
        if (!EncloseFrom(st, x)) return false;
    for (int x = 0; x < st.W; ++x)
        if (!EncloseFrom(st, (st.H - 1) * st.W + x)) return false;
    for (int y = 0; y < st.H; ++y)
        if (!EncloseFrom(st, y * st.W)) return false;
    for (int y = 0; y < st.H; ++y)
        if (!EncloseFrom(st, y * st.W + st.W - 1)) return false;
    return true;
}

}  // namespace

int SolverSetup(const GBoard& problem) {
    SolverState& st = Solver();
    st.stopRequested = false;
    st.stopCheckCountdown = 0;
    // Dimensions and direction steps.
    st.W = BoardWidth;
    st.H = BoardHeight;
    st.N = st.W * st.H;
    st.dirStep[DIR_LEFT] = -1;
    st.dirStep[DIR_DOWN] = st.W;
    st.dirStep[DIR_RIGHT] = 1;
    st.dirStep[DIR_UP] = -st.W;
    for (int s = 0; s < st.N; ++s) {
        st.rowOf[s] = static_cast<uint8_t>(s / st.W);
        st.colOf[s] = static_cast<uint8_t>(s % st.W);
    }

    // Clean maps.
    for (int s = 0; s < SQUARES; ++s) {
        st.startBoxMap[s] = 0;
        st.goalMap[s] = 0;
        st.wallMap[s] = 1;
    }
    st.boxCount = 0;
    if (st.H <= 0) return RESULT_NO_GOAL;

    // Classify every square.
    int goals = 0;
    int men = 0;
    for (int y = 0; y < st.H; ++y)
        for (int x = 0; x < st.W; ++x) {
            int s = y * st.W + x;
            switch (problem.cells[y][x]) {
                case 0x00:
                    st.wallMap[s] = 0;
                    break;
                case 0x10:
                    st.wallMap[s] = 0;
                    ++men;
                    st.manSquare = static_cast<int16_t>(s);
                    break;
                case 0x20:
                    st.wallMap[s] = 0;
                    st.startBoxMap[s] = 1;
                    ++st.boxCount;
                    break;
                case 0x40:
                    st.wallMap[s] = 0;
                    st.goalMap[s] = 1;
                    ++goals;
                    break;
                case 0x50:
                    st.wallMap[s] = 0;
                    st.goalMap[s] = 1;
                    ++goals;
                    ++men;
                    st.manSquare = static_cast<int16_t>(s);
                    break;
                case 0x60:
                    st.wallMap[s] = 0;
                    st.goalMap[s] = 1;
                    st.startBoxMap[s] = 1;
                    ++goals;
                    ++st.boxCount;
                    break;
                default:  // walls and unknown values
                    break;
            }
        }

    // Checks in their fixed order.
    if (goals == 0) return RESULT_NO_GOAL;
    if (goals != st.boxCount) return RESULT_BOX_GOAL_MISMATCH;
    if (men != 1) return RESULT_BAD_PEOPLE_COUNT;
    if (!CheckEnclosure(st)) return RESULT_NOT_ENCLOSED;

    // The corral test looks at no more than half the boxes.
    int half = st.boxCount / 2;
    st.corralBoxLimitNow = half < Settings().corralBoxLimit ? half : Settings().corralBoxLimit;
    return RESULT_OK;
}

}  // namespace hm
