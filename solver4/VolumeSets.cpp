// Volume sets: sets of squares with the most boxes that may stand on them at one time.
// Forward sets come from the goals (squares that cannot reach k goals hold at most
// boxCount - k boxes in a solvable position), backward sets from the start boxes
// (squares that k start boxes cannot reach hold at most boxCount - k boxes in a
// reachable position). Each family is built under its own clock.

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "framework/Language.h"
#include "framework/Progress.h"
#include "framework/Services.h"
#include "solver4/SearchCore.h"
#include "solver4/SolverState.h"
#include "solver4/StaticAnalysis.h"

namespace hm {

namespace {

using Squares = std::vector<int16_t>;  // ascending square numbers

struct WorkSet {
    int capacity;
    int pending;  // capacity after the current source
    Squares squares;
};

// Milliseconds since `start` on the wrapping 32-bit tick counter, widened.
int64_t ElapsedMs(uint32_t start) {
    return static_cast<int64_t>(static_cast<uint32_t>(Framework().GetTickCount() - start));
}

// The computation's own time is up, or the run is to stop (a cancel or the solve's time
// limit; the search that follows stops at once on it).
bool TimeUp(uint32_t start, int64_t limitMs) {
    return ElapsedMs(start) > limitMs || SolveStopRequested();
}

// FNV-1a over the square numbers.
uint64_t HashSquares(const Squares& squares) {
    uint64_t hash = 14695981039346656037ull;
    for (int16_t s : squares) {
        hash ^= static_cast<uint16_t>(s);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Position of the set equal to `squares` in V, which is ordered by size; -1 if none.
int FindEqual(const std::vector<WorkSet>& v, const Squares& squares) {
    auto first =
        std::lower_bound(v.begin(), v.end(), squares.size(),
                         [](const WorkSet& w, size_t size) { return w.squares.size() < size; });
    for (auto it = first; it != v.end() && it->squares.size() == squares.size(); ++it)
        if (it->squares == squares) return static_cast<int>(it - v.begin());
    return -1;
}

}  // namespace

bool BuildVolumeSetFamily(bool forward) {
    SolverState& st = Solver();
    std::vector<VolumeSet>& family = forward ? st.forwardVolumeSets : st.backwardVolumeSets;
    auto& setsOfSquare = forward ? st.forwardSetsOfSquare : st.backwardSetsOfSquare;

    // Release the previous family.
    family.clear();
    for (auto& list : setsOfSquare) list.clear();

    // The clock. The limit in milliseconds does not fit 32 bits for large
    // settings, so both sides are 64-bit.
    const uint32_t start = Framework().GetTickCount();
    const int64_t limitMs = static_cast<int64_t>(Settings().maxVolumeTime) * 1000;

    // One set of every live square, holding every box.
    std::vector<WorkSet> v;
    {
        WorkSet all{st.boxCount, st.boxCount, {}};
        for (int s = 0; s < st.N; ++s)
            if (st.wallMap[s] == 0 && st.info[s].boxForbidden == 0)
                all.squares.push_back(static_cast<int16_t>(s));
        v.push_back(std::move(all));
    }
    // Sets already in V by the hash of their squares, for the merge of equal sets (V
    // never holds two equal sets). Only indices are kept: a family can grow to millions
    // of sets before its time runs out, and a copy of each would double its memory.
    std::unordered_multimap<uint64_t, int> where;
    where.emplace(HashSquares(v[0].squares), 0);

    std::vector<int> dist(SQUARES);
    std::vector<uint8_t> unreached(SQUARES);
    Squares u;
    u.reserve(st.N);

    // Split the sets by every source in ascending order.
    for (int src = 0; src < st.N; ++src) {
        if ((forward ? st.goalMap[src] : st.startBoxMap[src]) == 0) continue;
        // Out of time (tested before each source's work).
        if (TimeUp(start, limitMs)) return false;
        // Push distances onto the goal, or from the start box.
        if (forward)
            BoxDistances(dist.data(), nullptr, src);
        else
            BoxDistances(nullptr, dist.data(), src);
        // T = live squares out of reach.
        for (int s = 0; s < st.N; ++s)
            unreached[s] =
                dist[s] == DIST_INFINITE && st.wallMap[s] == 0 && st.info[s].boxForbidden == 0;
        // Every set's new capacity starts at its current one.
        for (auto& w : v) w.pending = w.capacity;
        // Each set existing before this source loses one box on its part in T.
        const size_t n = v.size();
        for (size_t i = 0; i < n; ++i) {
            // One source can double V, so a long split is timed too.
            if ((i & 4095) == 4095 && TimeUp(start, limitMs)) return false;
            u.clear();
            for (int16_t s : v[i].squares)
                if (unreached[s] != 0) u.push_back(s);
            if (u.empty()) continue;
            int newCap = v[i].capacity - 1;
            const uint64_t hash = HashSquares(u);
            int found = -1;
            for (auto [it, end] = where.equal_range(hash); it != end && found < 0; ++it)
                if (v[it->second].squares == u) found = it->second;
            if (found >= 0) {
                int& pending = v[found].pending;
                pending = std::min(pending, newCap);
            } else {
                where.emplace(hash, static_cast<int>(v.size()));
                v.push_back(WorkSet{newCap, newCap, u});
            }
        }
        // The lowered capacities take effect together, after this source.
        for (auto& w : v) w.capacity = w.pending;
    }
    where.clear();

    // By size, then capacity; equal records keep their creation order.
    std::stable_sort(v.begin(), v.end(), [](const WorkSet& a, const WorkSet& b) {
        if (a.squares.size() != b.squares.size()) return a.squares.size() < b.squares.size();
        return a.capacity < b.capacity;
    });

    // Drop sets that can never be overfilled.
    std::erase_if(v, [&](const WorkSet& w) {
        return w.capacity == st.boxCount || w.capacity == static_cast<int>(w.squares.size());
    });

    // Subset pruning. b is dropped when a subset a gives a bound no weaker.
    // Both prunings compare every pair of sets, so the clock runs on through them: a
    // large V would otherwise hold the analysis far past the limit. Here a dropped set
    // is only marked, and V closed up once at the end: the sets keep their order, so
    // this is the same as removing each at once, without moving the rest every time.
    std::vector<uint8_t> dropped(v.size(), 0);
    for (size_t i = 0; i < v.size(); ++i) {
        if (dropped[i] != 0) continue;
        if (TimeUp(start, limitMs)) return false;
        const Squares& a = v[i].squares;
        for (size_t j = i + 1; j < v.size(); ++j) {
            if (dropped[j] != 0) continue;
            const Squares& b = v[j].squares;
            int extra = static_cast<int>(b.size()) - static_cast<int>(a.size());
            if (a.size() < b.size() && v[i].capacity + extra <= v[j].capacity &&
                std::includes(b.begin(), b.end(), a.begin(), a.end()))
                dropped[j] = 1;
        }
    }
    size_t kept = 0;
    for (size_t k = 0; k < v.size(); ++k)
        if (dropped[k] == 0) {
            if (kept != k) v[kept] = std::move(v[k]);
            ++kept;
        }
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(kept), v.end());

    // Union pruning. A set that is the union of two others is dropped when its
    // capacity is no tighter than their sum.
    Squares unionSet;
    unionSet.reserve(st.N);
    for (size_t i = 0; i < v.size(); ++i) {
        if (TimeUp(start, limitMs)) return false;
        size_t j = i + 1;
        while (j < v.size()) {
            const Squares& a = v[i].squares;
            const Squares& b = v[j].squares;
            unionSet.clear();
            std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(unionSet));
            int k = FindEqual(v, unionSet);
            // The loops walk positions: after a removal the same j is tested again.
            if (k >= 0 && k != static_cast<int>(i) && k != static_cast<int>(j) &&
                v[i].capacity + v[j].capacity <= v[k].capacity)
                v.erase(v.begin() + k);
            else
                ++j;
        }
    }

    // The family and the per-square lists of set indices.
    family.reserve(v.size());
    for (auto& w : v) family.push_back(VolumeSet{w.capacity, std::move(w.squares)});
    for (size_t k = 0; k < family.size(); ++k)
        for (int16_t s : family[k].squares) setsOfSquare[s].push_back(static_cast<int>(k));
    // Completed.
    return true;
}

void BuildVolumeSets() {
    if (!BuildVolumeSetFamily(true))
        ProgressAddLine(Pick("Positive volume set processing timeout, ignored.",
                             "正向分区容量计算超时，跳过。"));
    if (!BuildVolumeSetFamily(false))
        ProgressAddLine(Pick("Negtive volume set processing timeout, ignored.",
                             "反向分区容量计算超时，跳过。"));
}

}  // namespace hm
