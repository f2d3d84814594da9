#include "strongsolver/AssignmentBound.h"

#include <algorithm>
#include <cstddef>

namespace hm::strong {

AssignmentBound::AssignmentBound(const uint16_t* distance, uint16_t noPath, int squares, int boxes)
    : distance_(distance),
      noPath_(noPath),
      squares_(squares),
      boxes_(boxes),
      cost_(static_cast<size_t>(boxes) * boxes),
      assignment_(boxes) {}

bool AssignmentBound::Solve(const uint16_t* record) {
    const int n = boxes_;
    for (int i = 0; i < n; ++i)
        for (int t = 0; t < n; ++t) {
            const uint16_t d = distance_[static_cast<size_t>(t) * squares_ + record[i + 1]];
            cost_[static_cast<size_t>(i) * n + t] = d == noPath_ ? Assignment::UNREACHABLE : d;
        }
    if (assignment_.Solve(cost_.data(), record + 1) >= Assignment::UNREACHABLE) return false;
    potentials_ = 0;
    for (int i = 0; i < n; ++i)
        potentials_ += assignment_.BoxPotential(i) + assignment_.GoalPotential(i);
    return true;
}

// The moved box takes its cheapest target under the targets' potentials; the other
// potentials stay, so their sum still bounds the child.
int64_t AssignmentBound::ChildBound(int box, int to) const {
    int64_t moved = Assignment::UNREACHABLE;
    for (int t = 0; t < boxes_; ++t) {
        const uint16_t d = distance_[static_cast<size_t>(t) * squares_ + to];
        if (d != noPath_) moved = std::min(moved, d - assignment_.GoalPotential(t));
    }
    return potentials_ - assignment_.BoxPotential(box) + moved;
}

}  // namespace hm::strong
