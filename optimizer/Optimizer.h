#pragma once
// The answer optimizer: walks along an answer, cuts it into overlapping windows that
// each push a few distinct boxes, solves every window as a small level of its own with
// one of the optimal searches, and puts the solution in place of the window's stretch
// when it is no worse. The small level starts from the true position at the window's
// first state and must end with the boxes as in its last state and, unless the window
// reaches the end, the man where the answer had him, so the rest of the answer still
// applies. The vicinity search (Vicinity.h) and the thorough mode build on it.

#include <cstdint>
#include <vector>

#include "board/BoardArray.h"

namespace hm {

// Optimizer modes (the "Optimizer_Mode" option); any other value acts as fewest pushes.
constexpr int OPTIMIZE_PUSH = 0;
constexpr int OPTIMIZE_PUSH_MOVE = 1;
constexpr int OPTIMIZE_MOVE_PUSH = 2;

// Labels of WindowEnd, indexed like the board cells: -1 a box not pushed since the
// window's first state, 0 no box, 1, 2, ... boxes in the order the window first pushed them.
using BoxLabels = int16_t[MAX_SIZE][MAX_SIZE];

struct WindowSpan {
    int end = 0;    // last state index of the window
    int boxes = 0;  // distinct boxes pushed, or the limit when the window was cut by it
};

// The longest run of pushes from `begin` (below the last index) that pushes at most
// `limit` distinct boxes.
WindowSpan WindowEnd(const BoardArray& answer, int begin, int limit, BoxLabels& boxLabel);

struct Square {
    int x = -1;
    int y = -1;
};

// Where the man stands right after the push between two consecutive states: beside the
// box's new square, on the side it was pushed from.
Square ManAfterPush(const GBoard& prev, const GBoard& cur);

struct OptimizeRequest {
    int beginStep = 0;  // answer state at which the first window starts
    int manX = -1;      // the man's square in state 0 (the level's start position)
    int manY = -1;
    int mode = OPTIMIZE_PUSH;
    int numBoxes = 4;       // distinct boxes per window
    bool full = false;      // Better: every box stays movable; Quicker: unpushed boxes are walls
    int maxNodes = 0;       // state limit per window, 0 = unlimited (thorough: a budget per window)
    bool thorough = false;  // repeated passes (OptimizeThoroughly) instead of the single pass
    double seconds = 30;    // the thorough mode's time budget for the whole answer
    double timeLimit = 0;   // the single pass's and the vicinity search's, 0 for none
    // When set, the vicinity search alone with this spread (see VicinitySpread).
    std::vector<int> vicinity = {};
};

// Fills `working` with the optimized copy of `source`: one pass of windows; with
// `vicinity` set the vicinity search alone (RunVicinity); with `thorough` set
// OptimizeThoroughly. Progress lines go to a progress window opened for the run; a cancel
// request, or `timeLimit` seconds passing (when above 0), stops after the current window
// (or inside the vicinity search) and keeps every improvement made before it.
void OptimizeAnswer(const OptimizeRequest& request, const BoardArray& source, BoardArray& working);

// The thorough mode: the vicinity search with a widening spread on most of the time
// budget, then pass after pass of windows over the answer (from the begin step), then the
// vicinity search again with what is left; each on the answer the previous one left.
// A pass of windows that shortens the answer is repeated;
// one that does not is followed by the same window size with every box movable (Better
// after Quicker), then by windows of one box more, until a window spans the rest of the
// answer or most windows exceed the state limit. This runs in rounds of growing state
// limits (or once under `maxNodes` when that is set); a window already searched under
// the same limit is not searched again. The run ends when the rounds are done, the time
// budget `seconds` is spent, or the user cancels. `working` is a valid answer no worse
// than `source` in the mode's measure at every moment, and a stop returns it as it stands.
void OptimizeThoroughly(const OptimizeRequest& request, const BoardArray& source,
                        BoardArray& working);

// Pushes and moves of the stretch of an answer from state `from` to state `to`, the man
// starting on (manX, manY) in state `from`. Walking goes around walls and boxes.
struct StretchCounts {
    int64_t pushes = 0;
    int64_t moves = 0;
};
StretchCounts CountStretch(const BoardArray& answer, int from, int to, int manX, int manY);
// Adds the push from `prev` to `cur` and the man's walk to it, and moves `man` to where
// he stands after the push.
void CountPush(const GBoard& prev, const GBoard& cur, Square& man, StretchCounts& counts);

}  // namespace hm
