#pragma once
// Vicinity search: the positions of an answer and, around each of them, the positions
// reached by moving one to a few of its boxes to squares near where they stand, form a
// graph whose edges are single pushes. The shortest way through that graph from the
// start to a solved position, in the optimizer's measure (moves then pushes, or pushes
// then moves), is the new answer; the answer's own positions are in the graph, so the
// result is never longer. Unlike the windows it may leave the route the answer took
// wherever the detour stays near it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "board/BoardArray.h"
#include "optimizer/Optimizer.h"

namespace hm {

// How far the boxes move to make the vicinity: when k boxes of a position move together,
// each goes to one of its squares[k - 1] nearest squares (k from 1 to squares.size(), at
// most 8). Boxes move together only when they hang together: each is among the
// squares[0] nearest squares of another of them, or has one of them among its own.
struct VicinitySpread {
    std::vector<int> squares;
};

struct VicinityPass {
    int code = 0;            // RESULT_OK, RESULT_INTERRUPTED or RESULT_OUT_OF_MEMORY
    bool gained = false;     // `working` was replaced by a shorter answer
    uint32_t positions = 0;  // box layouts in the graph
};

// One vicinity search around `working` from the request's begin step on (the states
// before it stay). Replaces `working` when the graph's shortest answer is shorter in the
// mode's measure. A cancel request (or the deadline of the current progress sink) gives
// RESULT_INTERRUPTED, the memory budget RESULT_OUT_OF_MEMORY; `working` is a valid
// answer, no longer than before, in every case. The states of `working` must carry the
// level's goals.
VicinityPass SearchVicinity(const OptimizeRequest& request, const VicinitySpread& spread,
                            BoardArray& working);

// The spreads the optimizer widens through, narrowest first.
const std::vector<VicinitySpread>& VicinitySchedule();

struct VicinityRun {
    int code = 0;  // of the last pass
    bool gained = false;
    size_t stage = 0;  // the schedule's stage the run ended at
};

// Passes of SearchVicinity, each on the answer the last one left: a spread is repeated
// while it gains, then the next wider one of the schedule follows, from `firstStage` on,
// until the schedule ends (RESULT_OK), a cancel or deadline, or the memory budget. With
// `request.vicinity` set, that spread alone is repeated while it gains.
VicinityRun RunVicinity(const OptimizeRequest& request, BoardArray& working, size_t firstStage);

}  // namespace hm
