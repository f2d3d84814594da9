#pragma once
// The bound a search orders its positions by: the least total distance of an assignment
// of boxes to targets of their own (goals for the forward search, start squares for the
// backward one) under a distance table, and from its potentials a bound for each child
// position that differs in one box, without solving the child.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "strongsolver/Assignment.h"
#include "strongsolver/Budget.h"

namespace hm::strong {

class AssignmentBound {
public:
    // distance[t * squares + s]: from square s to target t, `noPath` when there is none.
    // The table is read once, when the bound is made. A search passes its budget, which
    // then counts the bound's cost rows (std::bad_alloc past it).
    AssignmentBound(const uint16_t* distance, uint16_t noPath, int squares, int boxes,
                    Budget* budget = nullptr);
    ~AssignmentBound();
    AssignmentBound(const AssignmentBound&) = delete;
    AssignmentBound& operator=(const AssignmentBound&) = delete;

    // Solves for the boxes of a stored record (record[1] to record[boxes], ascending):
    // false when they have no assignment, and the position is dead.
    bool Solve(const uint16_t* record);
    // After Solve: a lower bound for the position with box `box` (0 for record[1]) moved
    // to `to`; Assignment::UNREACHABLE or more when the moved box reaches no target from
    // there. A child whose boxes have no assignment for another reason (the moved box
    // reaches only targets the others need) passes, and its own solve drops it when it is
    // expanded.
    int64_t ChildBound(int box, int to) const;

private:
    const int64_t* Row(int square) const {
        return &costRows_[static_cast<size_t>(rowOf_[square]) * boxes_];
    }

    const int boxes_;
    Budget* budget_;
    size_t counted_ = 0;  // bytes taken from the budget
    // The costs of a box on each square to every target, one row per square, the squares
    // that reach no target sharing row 0: a solve points at the rows of its boxes'
    // squares instead of gathering a matrix from the target-major table, and a child's
    // bound reads one row.
    std::vector<int> rowOf_;
    std::vector<int64_t> costRows_;
    std::vector<const int64_t*> rows_;
    Assignment assignment_;
    int64_t potentials_ = 0;
};

}  // namespace hm::strong
