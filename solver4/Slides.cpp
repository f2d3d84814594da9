// Tunnels: squares onto which a pushed (or pulled) box must keep moving the same way,
// because it cannot be moved sideways and the man cannot get in front of it.

#include "solver4/SolverState.h"
#include "solver4/StaticAnalysis.h"

namespace hm {

namespace {

// Not a wall and not forbidden for a box.
bool Live(const SolverState& st, int s) {
    return st.wallMap[s] == 0 && st.info[s].boxForbidden == 0;
}

}  // namespace

void ComputeSlides() {
    SolverState& st = Solver();
    const int* step = st.dirStep;
    // No slides anywhere.
    for (int s = 0; s < SQUARES; ++s)
        for (int d = 0; d < 4; ++d) {
            st.info[s].pushSlide[d] = 0;
            st.info[s].pullSlide[d] = 0;
        }

    for (int y = 1; y < st.H - 1; ++y)
        for (int x = 1; x < st.W - 1; ++x) {
            int s = y * st.W + x;
            if (!Live(st, s)) continue;
            SquareInfo& info = st.info[s];
            for (int d = 0; d < 4; ++d) {
                int back = s - step[d];
                int fwd = s + step[d];
                int p = step[sideDir[d]];
                // Shared condition: the man behind the box cannot get around it, or the
                // next square is itself a corridor square. Only asked once fwd is known
                // to be floor, so the squares beside it lie inside the level.
                auto pinned = [&] {
                    return info.manLinks[d][opposite[d]] == 0 ||
                           (st.wallMap[fwd + p] != 0 && st.wallMap[fwd - p] != 0);
                };

                // A pushed box cannot leave sideways.
                if (Live(st, back) && Live(st, fwd)) {
                    bool noSideways =
                        st.wallMap[s + p] != 0 || st.wallMap[s - p] != 0 ||
                        (st.info[s + p].boxForbidden != 0 && st.info[s - p].boxForbidden != 0);
                    if (noSideways && pinned()) info.pushSlide[d] = 1;
                }

                // A pulled box cannot leave sideways; the pulling man needs the
                // square beyond fwd. Each side square is tested before the one beyond.
                if (Live(st, back) && Live(st, fwd) && st.wallMap[fwd + step[d]] == 0) {
                    bool sideways = false;
                    for (int q : {s + p, s - p}) {
                        int beyond = q + (q - s);
                        if (Live(st, q) && st.wallMap[beyond] == 0) sideways = true;
                    }
                    if (!sideways && pinned()) info.pullSlide[d] = 1;
                }
            }
        }

    // The gate square never slides.
    if (st.gateSquare != 0)
        for (int d = 0; d < 4; ++d) {
            st.info[st.gateSquare].pushSlide[d] = 0;
            st.info[st.gateSquare].pullSlide[d] = 0;
        }
}

}  // namespace hm
