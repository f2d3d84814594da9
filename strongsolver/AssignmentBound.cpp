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
      assignment_(boxes),
      targetOf_(boxes, 0),
      seen_(boxes, 0) {
    queue_.reserve(boxes);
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
    if (potentials_ >= Assignment::UNREACHABLE) return false;
    for (int t = 0; t < boxes_; ++t) targetOf_[assignment_.BoxOf(t)] = t;
    return true;
}

// The moved box takes its cheapest target under the targets' potentials; the other
// potentials stay, so their sum still bounds the child. That bound can be finite where
// the child has no assignment at all (the moved box reaches only targets other boxes
// need): unless the box still reaches the target it was paired with, the pairs are
// checked for a way round.
int64_t AssignmentBound::ChildBound(int box, int to) const {
    const int64_t* row = Row(to);
    const int64_t bound =
        potentials_ - assignment_.BoxPotential(box) + assignment_.LeastReached(row);
    if (bound >= Assignment::UNREACHABLE || row[targetOf_[box]] < Assignment::UNREACHABLE)
        return bound;
    return Rematches(box, row) ? bound : Assignment::UNREACHABLE;
}

bool AssignmentBound::Rematches(int box, const int64_t* row) const {
    // The other boxes keep their pairs; the target `box` gave up is the only free one. A
    // search over the targets the boxes reach, passing from a target to the box paired
    // with it, finds that target exactly when some re-pairing covers every box.
    if (++stamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 1;
    }
    const int free = targetOf_[box];
    queue_.clear();
    const int64_t* from = row;
    for (size_t head = 0;; ++head) {
        for (int t = 0; t < boxes_; ++t) {
            if (from[t] >= Assignment::UNREACHABLE || seen_[t] == stamp_) continue;
            if (t == free) return true;
            seen_[t] = stamp_;
            queue_.push_back(assignment_.BoxOf(t));
        }
        if (head >= queue_.size()) return false;
        from = rows_[queue_[head]];
    }
}

}  // namespace hm::strong
