#pragma once
// The bound a search orders its positions by: the least total distance of an assignment
// of boxes to targets of their own (goals for the forward search, start squares for the
// backward one) under a distance table, and from its potentials a bound for each child
// position that differs in one box, without solving the child.

#include <cstdint>
#include <vector>

#include "strongsolver/Assignment.h"

namespace hm::strong {

class AssignmentBound {
public:
    // distance[t * squares + s]: from square s to target t, `noPath` when there is none.
    // The table must outlive the bound.
    AssignmentBound(const uint16_t* distance, uint16_t noPath, int squares, int boxes);

    // Solves for the boxes of a stored record (record[1] to record[boxes], ascending):
    // false when they have no assignment, and the position is dead.
    bool Solve(const uint16_t* record);
    // After Solve: a lower bound for the position with box `box` (0 for record[1]) moved
    // to `to`; Assignment::UNREACHABLE or more when that position has no assignment.
    int64_t ChildBound(int box, int to) const;

private:
    const uint16_t* distance_;
    const uint16_t noPath_;
    const int squares_, boxes_;
    std::vector<int64_t> cost_;
    Assignment assignment_;
    int64_t potentials_ = 0;
};

}  // namespace hm::strong
