#include "strongsolver/Assignment.h"

#include <algorithm>

#include "strongsolver/AssignmentScan.h"

namespace hm::strong {

Assignment::Assignment(int size, Scan scan)
    : n_(size),
      wide_(scan == Scan::Fastest && size >= scan::WIDE_FROM && scan::WideAvailable()),
      u_(size + 1),
      v_(size + 1),
      minv_(size + 1),
      taken_(size + 1),
      p_(size + 1),
      way_(size + 1),
      used_(size + 1),
      tree_(size + 1),
      keys_(size),
      columnOf_(size),
      nextU_(size + 1),
      rows_(size) {
    pending_.reserve(size);
}

// Keeps the previous solution's potentials and pairs for the boxes whose squares are
// unchanged: those pairs stay tight and every potential stays feasible, because a box's
// costs depend on its square alone. Only the boxes that moved are matched anew. Returns
// false when that would not pay (no previous solution, unsorted keys, most boxes moved).
bool Assignment::WarmStart(const int64_t* const* rows, const uint16_t* keys) {
    const int n = n_;
    if (!warm_ || ++warmRuns_ >= WARM_RUNS) return false;
    // The boxes before the first changed key and after the last keep their rows, so their
    // pairs and potentials stand as they are. Between, one pass over both sorted key
    // lists: a kept box takes its pair and potential to its new row, the goal of a box
    // that moved is left free. A key in between cannot be one outside: the keys of a
    // position differ.
    int first = 0;
    while (first < n && keys[first] == keys_[first]) ++first;
    int last = n - 1;
    while (last > first && keys[last] == keys_[last]) --last;
    pending_.clear();
    v_[0] = 0;
    if (first == n) return true;
    bool ascending = first == 0 || keys[first] > keys[first - 1];
    int r = first;
    for (int i = first; i <= last; ++i) {
        const uint16_t key = keys[i];
        if (i > first) ascending &= key > keys[i - 1];
        while (r <= last && keys_[r] < key) p_[columnOf_[r++]] = 0;
        if (r <= last && keys_[r] == key) {
            p_[columnOf_[r]] = i + 1;
            nextU_[i + 1] = u_[r + 1];
            ++r;
        } else {
            pending_.push_back(i + 1);
        }
    }
    while (r <= last) p_[columnOf_[r++]] = 0;
    if (last + 1 < n) ascending &= keys[last + 1] > keys[last];
    if (!ascending || static_cast<int>(pending_.size()) * 2 > n) return false;
    std::copy(nextU_.begin() + first + 1, nextU_.begin() + last + 2, u_.begin() + first + 1);
    // A moved box's potential is the most that keeps every one of its pairs feasible.
    for (int i : pending_) {
        const int64_t* row = rows[i - 1];
        u_[i] = wide_ ? scan::LeastReducedWide(row, v_.data() + 1, n)
                      : scan::LeastReduced(row, v_.data() + 1, n);
    }
    return true;
}

int64_t Assignment::Solve(const int64_t* cost, const uint16_t* keys) {
    for (int i = 0; i < n_; ++i) rows_[i] = cost + static_cast<size_t>(i) * n_;
    return Solve(rows_.data(), keys);
}

int64_t Assignment::Solve(const int64_t* const* rows, const uint16_t* keys) {
    const int n = n_;
    if (keys == nullptr || !WarmStart(rows, keys)) {
        std::fill(u_.begin(), u_.end(), 0);
        std::fill(v_.begin(), v_.end(), 0);
        std::fill(p_.begin(), p_.end(), 0);
        pending_.clear();
        for (int i = 1; i <= n; ++i) pending_.push_back(i);
        warmRuns_ = 0;
    }
    // Rows are boxes, columns goals, both counted from 1; column 0 is the free start.
    // Each row grows a tree of tight pairs until it reaches a free column. The potential
    // changes of a step are not written to every column at once: `shift` sums the steps
    // so far, an unused column keeps its slack plus the shift at that time (so one that
    // is not touched stays right), and a column taken into the tree keeps the shift when
    // it was taken, owing the steps since then to its potentials. The sums are exact, so
    // the potentials and the pairs come out as a step-by-step update gives them.
    // The first step of a row, from the free start column, finds every column unused and
    // every slack unset, so it sets them without comparing; the columns a row takes into
    // its tree are listed, so that only they are settled and cleared afterwards (used_ is
    // all clear between rows). The scans over the columns are in AssignmentScan.
    const int64_t* v = v_.data() + 1;
    int64_t* minv = minv_.data() + 1;
    int64_t* way = way_.data() + 1;
    int64_t* used = used_.data();
    for (int i : pending_) {
        p_[0] = i;
        used[0] = -1;
        taken_[0] = 0;
        int treeSize = 1;
        tree_[0] = 0;
        int64_t least;
        int j0 = wide_ ? scan::FirstWide(rows[i - 1], -u_[i], v, minv, way, n, least)
                       : scan::First(rows[i - 1], -u_[i], v, minv, way, n, least);
        int64_t shift = least;
        while (p_[j0] != 0) {
            used[j0] = -1;
            taken_[j0] = shift;
            tree_[treeSize++] = j0;
            const int i0 = p_[j0];
            const int64_t* row = rows[i0 - 1];
            const int64_t base = shift - u_[i0];
            j0 = wide_ ? scan::StepWide(row, base, v, minv, way, used + 1, j0, n, least)
                       : scan::Step(row, base, v, minv, way, used + 1, j0, n, least);
            shift = least;
        }
        for (int k = 0; k < treeSize; ++k) {
            const int j = tree_[k];
            u_[p_[j]] += shift - taken_[j];
            v_[j] -= shift - taken_[j];
            used[j] = 0;
        }
        do {
            const int j1 = static_cast<int>(way_[j0]);
            p_[j0] = p_[j1];
            j0 = j1;
        } while (j0 != 0);
    }
    // Every pair of the assignment is tight (its cost is the sum of its box's and its
    // goal's potentials), so the potentials add up to the assignment's cost.
    const int64_t total = wide_ ? scan::SumWide(u_.data() + 1, v_.data() + 1, n)
                                : scan::Sum(u_.data() + 1, v_.data() + 1, n);
    // Potentials of a position without an assignment are of the size of UNREACHABLE:
    // the next solve starts afresh rather than from them.
    warm_ = keys != nullptr && total < UNREACHABLE;
    if (warm_) {
        for (int j = 1; j <= n; ++j) {
            keys_[j - 1] = keys[j - 1];
            columnOf_[p_[j] - 1] = j;
        }
    }
    return total;
}

int64_t Assignment::LeastReached(const int64_t* cost) const {
    return wide_ ? scan::LeastReachedWide(cost, v_.data() + 1, n_, UNREACHABLE)
                 : scan::LeastReached(cost, v_.data() + 1, n_, UNREACHABLE);
}

int Assignment::GoalOf(int box) const {
    for (int j = 1; j <= n_; ++j)
        if (p_[j] == box + 1) return j - 1;
    return -1;
}

}  // namespace hm::strong
