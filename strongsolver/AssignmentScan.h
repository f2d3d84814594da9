#pragma once
// The column scans of the assignment solve, the loops nearly all of its time goes into,
// in two forms that give the same results bit for bit: plain loops, and loops over four
// columns at a time for processors with AVX2. Columns are counted from 0 here: row[k],
// v[k], minv[k], used[k] and way[k] belong to column k + 1 of the solve.
//
// A scan picks the first column of least slack, as a plain loop with a strict "less
// than" does, so both forms break ties alike and grow the same trees.

#include <algorithm>
#include <cstdint>

namespace hm::strong::scan {

// The slack `least` starts from, above any a column can have.
constexpr int64_t NO_SLACK = int64_t{1} << 62;

// True when this processor runs the four-column loops.
bool WideAvailable();
// The four-column loops pay from this many columns on; below, the plain ones are faster.
constexpr int WIDE_FROM = 12;

// The first step of a row: every column's slack set to row[k] + base - v[k], its way to
// the start column; `least` gets the least slack. Returns the column (from 1) holding it.
int FirstWide(const int64_t* row, int64_t base, const int64_t* v, int64_t* minv, int64_t* way,
              int n, int64_t& least);

// A later step, from tree column `from`: each column not in the tree (used[k] == 0; a
// column in the tree has used[k] == -1) whose slack row[k] + base - v[k] is below its
// minv takes that slack and `from` as its way; `least` gets the least slack of the
// columns not in the tree. Returns the column (from 1) holding it, 0 when none.
int StepWide(const int64_t* row, int64_t base, const int64_t* v, int64_t* minv, int64_t* way,
             const int64_t* used, int64_t from, int n, int64_t& least);

// The least of row[k] - v[k].
int64_t LeastReducedWide(const int64_t* row, const int64_t* v, int n);

// The sum of every u[k] and v[k].
int64_t SumWide(const int64_t* u, const int64_t* v, int n);

// The least of row[k] - v[k] over the k with row[k] below `unreachable`; `unreachable`
// when there is none.
int64_t LeastReachedWide(const int64_t* row, const int64_t* v, int n, int64_t unreachable);

// The plain loops, inline: the solve calls them on every step.
// First's loop over the columns from `begin` on, `least` and `best` holding what the
// columns before found (the wide step's last columns that fill no group of four).
inline int FirstFrom(const int64_t* row, int64_t base, const int64_t* v, int64_t* minv,
                     int64_t* way, int begin, int n, int64_t& least, int best) {
    for (int k = begin; k < n; ++k) {
        const int64_t current = row[k] + base - v[k];
        minv[k] = current;
        way[k] = 0;
        if (current < least) {
            least = current;
            best = k + 1;
        }
    }
    return best;
}

inline int First(const int64_t* row, int64_t base, const int64_t* v, int64_t* minv, int64_t* way,
                 int n, int64_t& least) {
    least = NO_SLACK;
    return FirstFrom(row, base, v, minv, way, 0, n, least, 0);
}

// Step's loop over the columns from `begin` on, `least` and `best` holding what the
// columns before found (the wide step's last columns that fill no group of four).
inline int StepFrom(const int64_t* row, int64_t base, const int64_t* v, int64_t* minv, int64_t* way,
                    const int64_t* used, int64_t from, int begin, int n, int64_t& least, int best) {
    for (int k = begin; k < n; ++k) {
        if (used[k]) continue;
        const int64_t current = row[k] + base - v[k];
        int64_t m = minv[k];
        if (current < m) {
            m = current;
            minv[k] = current;
            way[k] = from;
        }
        if (m < least) {
            least = m;
            best = k + 1;
        }
    }
    return best;
}

inline int Step(const int64_t* row, int64_t base, const int64_t* v, int64_t* minv, int64_t* way,
                const int64_t* used, int64_t from, int n, int64_t& least) {
    least = NO_SLACK;
    return StepFrom(row, base, v, minv, way, used, from, 0, n, least, 0);
}

inline int64_t LeastReduced(const int64_t* row, const int64_t* v, int n) {
    int64_t least = row[0] - v[0];
    for (int k = 1; k < n; ++k) least = std::min(least, row[k] - v[k]);
    return least;
}

inline int64_t Sum(const int64_t* u, const int64_t* v, int n) {
    int64_t total = 0;
    for (int k = 0; k < n; ++k) total += u[k] + v[k];
    return total;
}

inline int64_t LeastReached(const int64_t* row, const int64_t* v, int n, int64_t unreachable) {
    int64_t least = unreachable;
    for (int k = 0; k < n; ++k)
        if (row[k] < unreachable) least = std::min(least, row[k] - v[k]);
    return least;
}

}  // namespace hm::strong::scan
