// The board primitives every stage of the solver uses. They run for every generated
// search state, so they allocate nothing: fixed queues of 3600 squares, each square
// visited at most once.

#include <algorithm>
#include <bit>
#include <cstring>

#include "board/RowSpread.h"
#include "solver4/SolverState.h"

namespace hm {

void RebuildObstacles() {
    SolverState& st = Solver();
    for (int s = 0; s < st.N; ++s)
        st.obstacleMap[s] = st.wallMap[s] != 0       ? OBSTACLE_WALL
                            : st.startBoxMap[s] != 0 ? OBSTACLE_BOX
                                                     : OBSTACLE_FREE;
}

void WallsOnlyObstacles() {
    SolverState& st = Solver();
    for (int q = 0; q < st.N; ++q) st.obstacleMap[q] = st.wallMap[q] != 0 ? OBSTACLE_WALL : 0;
}

int FloodFill(int start, uint8_t* marks, const uint8_t* obstacles) {
    SolverState& st = Solver();
    int16_t queue[SQUARES];
    // One memset: a byte loop over st.N cannot be vectorised, as marks may alias st.N.
    std::memset(marks, 0, static_cast<size_t>(st.N));
    int head = 0;
    int tail = 0;
    queue[tail++] = static_cast<int16_t>(start);
    marks[start] = 1;
    int minimum = st.N;
    const int* step = st.dirStep;
    while (head < tail) {
        int s = queue[head++];
        if (s < minimum) minimum = s;
        for (int d = 0; d < 4; ++d) {
            int n = s + step[d];
            if (obstacles[n] == 0 && marks[n] == 0) {
                marks[n] = 1;
                queue[tail++] = static_cast<int16_t>(n);
            }
        }
    }
    st.canonMan = minimum;
    st.floodCount = head;
    return minimum;
}

// Build reads eight squares as one little-endian word.
static_assert(std::endian::native == std::endian::little);

void FreeRows::Build(const uint8_t* obstacles) {
    const SolverState& st = Solver();
    word[0] = 0;
    for (int r = 0; r < st.H; ++r) {
        const uint8_t* squares = obstacles + r * st.W;
        uint64_t bits = 0;
        int c = 0;
        // Eight squares per step: the top bit of each byte of `busy` is set when that
        // square is not free, and one multiplication gathers the eight free flags, square
        // c + i to bit i, since the eight shifted copies never overlap.
        for (; c + 8 <= st.W; c += 8) {
            uint64_t bytes;
            std::memcpy(&bytes, squares + c, sizeof bytes);
            const uint64_t busy = ((bytes & 0x7F7F7F7F7F7F7F7Full) + 0x7F7F7F7F7F7F7F7Full) | bytes;
            const uint64_t free = (~busy & 0x8080808080808080ull) >> 7;
            bits |= ((free * 0x0102040810204080ull) >> 56) << c;
        }
        for (; c < st.W; ++c) bits |= uint64_t{squares[c] == OBSTACLE_FREE} << c;
        word[r + 1] = bits;
    }
    word[st.H + 1] = 0;
}

bool FreeRows::Matches(const uint8_t* obstacles) const {
    FreeRows fresh;
    fresh.Build(obstacles);
    return std::memcmp(fresh.word, word, sizeof(uint64_t) * static_cast<size_t>(Solver().H + 2)) ==
           0;
}

namespace {

// Set bits of a word, without the library call that std::popcount becomes for a
// processor without a population-count instruction.
inline int BitCount(uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

}  // namespace

int ReachRows::Count() const {
    int count = 0;
    for (int r = first; r <= last; ++r) count += BitCount(word[r + 1]);
    return count;
}

int RowFlood(int start, const FreeRows& free, ReachRows& reach) {
    SolverState& st = Solver();
    uint64_t* word = reach.word + 1;  // word[-1] and word[H] stay clear
    const uint64_t* open = free.word + 1;
    // Clear the rows the previous flood reached.
    for (int r = reach.first; r <= reach.last; ++r) word[r] = 0;
    // The start's row (the start itself is not tested, like FloodFill).
    const int startRow = st.rowOf[start];
    const uint64_t seed = uint64_t{1} << st.colOf[start];
    word[startRow] = RowSpread(seed, open[startRow] | seed);
    // The other rows.
    const uint64_t rows = SpreadRows(word, open, startRow);
    // The reached rows; the canonical square is the lowest bit of the first.
    reach.first = std::countr_zero(rows);
    reach.last = std::bit_width(rows) - 1;
    st.canonMan = reach.first * st.W + std::countr_zero(word[reach.first]);
    return st.canonMan;
}

int RowFloodBeyond(const ReachRows& known, int start, const FreeRows& free, ReachRows& reach) {
    SolverState& st = Solver();
    uint64_t* word = reach.word + 1;
    const uint64_t* open = free.word + 1;
    // The previous reach cleared, the known one copied.
    for (int r = reach.first; r <= reach.last; ++r) word[r] = 0;
    for (int r = known.first; r <= known.last; ++r) word[r] = known.word[r + 1];
    // The start's row; spreading the known squares along it adds nothing, as
    // their free neighbours are known or the start.
    const int startRow = st.rowOf[start];
    const uint64_t seed = uint64_t{1} << st.colOf[start];
    word[startRow] = RowSpread(word[startRow] | seed, open[startRow] | seed);
    // The other rows; a known square never passes anything new to its
    // neighbours, so only the squares reached from the start spread.
    const uint64_t rows = SpreadRows(word, open, startRow);
    // The reached rows are the known ones and the flooded ones.
    reach.first = std::min(known.first, std::countr_zero(rows));
    reach.last = std::max(known.last, static_cast<int>(std::bit_width(rows)) - 1);
    st.canonMan = reach.first * st.W + std::countr_zero(word[reach.first]);
    return st.canonMan;
}

void ManDistances(int start, int16_t* dist, const uint8_t* obstacles) {
    SolverState& st = Solver();
    int16_t queue[SQUARES];
    for (int s = 0; s < st.N; ++s) dist[s] = -1;
    int head = 0;
    int tail = 0;
    dist[start] = 0;
    queue[tail++] = static_cast<int16_t>(start);
    const int* step = st.dirStep;
    while (head < tail) {
        int s = queue[head++];
        for (int d = 0; d < 4; ++d) {
            int n = s + step[d];
            if (obstacles[n] == 0 && dist[n] == -1) {
                dist[n] = static_cast<int16_t>(dist[s] + 1);
                queue[tail++] = static_cast<int16_t>(n);
            }
        }
    }
}

namespace {

// One breadth-first search over single-box pushes on the walls-only level. Pulling
// towards `target` (toTarget) asks for the man's square beyond the box; pushing away
// from it asks for the man's square behind the previous box square. The nearer square
// is tested before the one beyond it, so no index leaves the walled level.
void BoxBfs(int* dist, int target, bool toTarget) {
    SolverState& st = Solver();
    int16_t queue[SQUARES];
    for (int s = 0; s < st.N; ++s) dist[s] = DIST_INFINITE;
    int head = 0;
    int tail = 0;
    dist[target] = 0;
    queue[tail++] = static_cast<int16_t>(target);
    const int* step = st.dirStep;
    while (head < tail) {
        int p = queue[head++];
        for (int d = 0; d < 4; ++d) {
            int n = p + step[d];
            if (dist[n] != DIST_INFINITE || st.wallMap[n] != 0) continue;
            int man = toTarget ? n + step[d] : p - step[d];
            if (st.wallMap[man] != 0) continue;
            dist[n] = dist[p] + 1;
            queue[tail++] = static_cast<int16_t>(n);
        }
    }
}

}  // namespace

void BoxDistances(int* pushesTo, int* pushesFrom, int target) {
    if (pushesTo != nullptr) BoxBfs(pushesTo, target, true);
    if (pushesFrom != nullptr) BoxBfs(pushesFrom, target, false);
}

}  // namespace hm
