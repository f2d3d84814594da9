#include "strongsolver/AssignmentBound.h"

#include <algorithm>
#include <cstddef>

namespace hm::strong {

AssignmentBound::AssignmentBound(const uint16_t* distance, uint16_t noPath, int squares, int boxes,
                                 Budget* budget)
    : boxes_(boxes),
      budget_(budget),
      rowOf_(squares, 0),
      costRows_(boxes, Assignment::UNREACHABLE),
      rows_(boxes),
      assignment_(boxes) {
    auto reaches = [&](int s) {
        for (int t = 0; t < boxes; ++t)
            if (distance[static_cast<size_t>(t) * squares + s] != noPath) return true;
        return false;
    };
    int rows = 1;
    for (int s = 0; s < squares; ++s)
        if (reaches(s)) rowOf_[s] = rows++;
    // Reserved first: should the budget refuse, the members free the rows themselves.
    costRows_.reserve(static_cast<size_t>(rows) * boxes);
    if (budget_ != nullptr) {
        const size_t bytes = static_cast<size_t>(rows) * boxes * sizeof(int64_t);
        budget_->Take(bytes);
        counted_ = bytes;
    }
    for (int s = 0; s < squares; ++s) {
        if (rowOf_[s] == 0) continue;
        for (int t = 0; t < boxes; ++t) {
            const uint16_t d = distance[static_cast<size_t>(t) * squares + s];
            costRows_.push_back(d == noPath ? Assignment::UNREACHABLE : d);
        }
    }
}

AssignmentBound::~AssignmentBound() {
    if (budget_ != nullptr) budget_->Give(counted_);
}

bool AssignmentBound::Solve(const uint16_t* record) {
    for (int i = 0; i < boxes_; ++i) rows_[i] = Row(record[i + 1]);
    // The least total is the sum of the potentials.
    potentials_ = assignment_.Solve(rows_.data(), record + 1);
    return potentials_ < Assignment::UNREACHABLE;
}

// The moved box takes its cheapest target under the targets' potentials; the other
// potentials stay, so their sum still bounds the child.
int64_t AssignmentBound::ChildBound(int box, int to) const {
    return potentials_ - assignment_.BoxPotential(box) + assignment_.LeastReached(Row(to));
}

}  // namespace hm::strong
