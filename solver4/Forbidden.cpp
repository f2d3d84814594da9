// Squares where no box may stand: those from which no goal can be reached by pushing a
// single box on the walls-only level, and those no start box can reach that way.

#include <vector>

#include "solver4/SolverState.h"
#include "solver4/StaticAnalysis.h"

namespace hm {

namespace {

constexpr uint8_t NOT_TO_GOAL = 1;  // no goal reached from here (until cleared)
constexpr uint8_t FROM_BOX = 64;    // some start box reaches here

}  // namespace

void MarkForbidden() {
    SolverState& st = Solver();
    const int* step = st.dirStep;
    // Every byte starts as "cannot reach a goal, not reached by a box".
    for (int s = 0; s < st.N; ++s) st.info[s].boxForbidden = NOT_TO_GOAL;
    std::vector<int16_t> stack;
    stack.reserve(st.N);

    // Pull floods from the goals. A box on n can be pushed onto s by a man
    // standing on n + step (n is tested before the square beyond it).
    for (int g = 0; g < st.N; ++g) {
        if (st.goalMap[g] == 0 || st.info[g].boxForbidden != NOT_TO_GOAL) continue;
        st.info[g].boxForbidden = 0;
        stack.push_back(static_cast<int16_t>(g));
        while (!stack.empty()) {
            int s = stack.back();
            stack.pop_back();
            for (int d = 0; d < 4; ++d) {
                int n = s + step[d];
                if (st.info[n].boxForbidden != NOT_TO_GOAL || st.wallMap[n] != 0 ||
                    st.wallMap[n + step[d]] != 0)
                    continue;
                st.info[n].boxForbidden = 0;
                stack.push_back(static_cast<int16_t>(n));
            }
        }
    }

    // Push floods from the start boxes. The box on s goes onto n when the man
    // can stand on s - step.
    for (int b = 0; b < st.N; ++b) {
        if (st.startBoxMap[b] == 0 || (st.info[b].boxForbidden & FROM_BOX) != 0) continue;
        st.info[b].boxForbidden |= FROM_BOX;
        stack.push_back(static_cast<int16_t>(b));
        while (!stack.empty()) {
            int s = stack.back();
            stack.pop_back();
            for (int d = 0; d < 4; ++d) {
                int n = s + step[d];
                if ((st.info[n].boxForbidden & FROM_BOX) != 0 || st.wallMap[n] != 0 ||
                    st.wallMap[s - step[d]] != 0)
                    continue;
                st.info[n].boxForbidden |= FROM_BOX;
                stack.push_back(static_cast<int16_t>(n));
            }
        }
    }

    // Forbidden unless both a goal is reachable and a box reaches here.
    for (int s = 0; s < st.N; ++s) {
        uint8_t b = st.info[s].boxForbidden;
        st.info[s].boxForbidden = ((b & NOT_TO_GOAL) != 0 || (b & FROM_BOX) == 0) ? 1 : 0;
    }
}

}  // namespace hm
