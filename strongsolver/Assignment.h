#pragma once
// Minimum-cost assignment of boxes to goals (the Hungarian method with potentials): the
// smallest total of push distances when every box goes to a goal of its own. It is a
// lower bound of the pushes still needed, and when no assignment exists at all (some
// boxes can only reach the same few goals) the position is dead.
//
// The potentials it leaves (one per box, one per goal) also bound a position that
// differs in one box: keep the goals' potentials, give the moved box the smallest cost
// minus goal potential, and the sum of all potentials is still a lower bound.

#include <cstdint>
#include <vector>

namespace hm::strong {

class Assignment {
public:
    static constexpr int64_t UNREACHABLE = int64_t{1} << 40;

    // How the solve scans its columns: `Fastest` takes four at a time where the processor
    // can, `Plain` one at a time. Both give the same totals, potentials and pairs.
    enum class Scan { Fastest, Plain };

    explicit Assignment(int size, Scan scan = Scan::Fastest);

    // cost[i * n + j]: box i to goal j, UNREACHABLE when it cannot get there. Returns the
    // least total, or a value of at least UNREACHABLE when no assignment avoids an
    // unreachable pair. With `keys` (box squares, ascending, a box's costs depending on
    // its square alone) a solve starts from the previous keyed one and re-matches only
    // the boxes whose squares changed: a search expanding a child right after its parent
    // pays for one box instead of all.
    int64_t Solve(const int64_t* cost, const uint16_t* keys = nullptr);
    // The same with the costs of box i in rows[i][0..n): a caller that keeps one row per
    // box square hands out rows without copying a matrix per solve.
    int64_t Solve(const int64_t* const* rows, const uint16_t* keys = nullptr);
    // The least total is also the sum of every box's and goal's potential.

    int64_t BoxPotential(int box) const { return u_[box + 1]; }
    int64_t GoalPotential(int goal) const { return v_[goal + 1]; }
    // The least of cost[k] - GoalPotential(k) over the goals a box with these costs
    // reaches (UNREACHABLE when none): the most potential that box can take.
    int64_t LeastReached(const int64_t* cost) const;
    // After a solve with an assignment: the goal box `box` is paired with.
    int GoalOf(int box) const;

private:
    // A warm start is redone from scratch now and then, so that potentials cannot drift.
    static constexpr int WARM_RUNS = 4096;

    bool WarmStart(const int64_t* const* rows, const uint16_t* keys);

    int n_;
    bool wide_;
    std::vector<int64_t> u_, v_, minv_, taken_;
    std::vector<int> p_;
    std::vector<int64_t> way_;
    std::vector<int64_t> used_;  // -1 for a column in the tree, else 0
    std::vector<int> tree_;      // the columns in the tree of the row being matched
    // The previous keyed solve: its keys and the column of each of its rows.
    bool warm_ = false;
    int warmRuns_ = 0;
    std::vector<uint16_t> keys_;
    std::vector<int> columnOf_;
    std::vector<int64_t> nextU_;
    std::vector<int> pending_;
    std::vector<const int64_t*> rows_;  // the rows of a flat cost matrix
};

}  // namespace hm::strong
