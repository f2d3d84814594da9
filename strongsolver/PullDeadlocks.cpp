#include "strongsolver/PullDeadlocks.h"

#include <algorithm>

namespace hm::strong {

PullDeadlocks::PullDeadlocks(const Level& level, const uint8_t* startSquare, Budget& budget)
    : level_(level),
      startSquare_(startSquare),
      budget_(budget),
      patterns_(level, budget),
      cluster_(level, startSquare, LIMIT),
      seen_(level.squares, 0) {
    budget_.Take(KNOWN_SLOTS * sizeof(uint64_t));
    try {
        known_.assign(KNOWN_SLOTS, 0);
    } catch (...) {
        budget_.Give(KNOWN_SLOTS * sizeof(uint64_t));
        throw;
    }
    bunch_.reserve(PullCluster::MAX_BOXES + 1);
    kept_.reserve(PullCluster::MAX_BOXES);
}

PullDeadlocks::~PullDeadlocks() {
    budget_.Give(KNOWN_SLOTS * sizeof(uint64_t));
}

bool PullDeadlocks::Dead(const uint8_t* boxAt, Square pulled, Square man) {
    if (patterns_.Match(boxAt, man, pulled)) return true;
    // The bunch: boxes joined to the pulled one square by square, diagonals included.
    if (++stamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 1;
    }
    bunch_.clear();
    bunch_.push_back(static_cast<uint16_t>(pulled.Index()));
    seen_[pulled.Index()] = stamp_;
    const int w = level_.width;
    const int around[8] = {-1, 1, -w, w, -w - 1, -w + 1, w - 1, w + 1};
    for (size_t k = 0; k < bunch_.size(); ++k) {
        for (int a : around) {
            const int s = bunch_[k] + a;  // boxes never stand on the level's rim
            if (!boxAt[s] || seen_[s] == stamp_) continue;
            if (bunch_.size() == PullCluster::MAX_BOXES) return false;  // too big to test
            seen_[s] = stamp_;
            bunch_.push_back(static_cast<uint16_t>(s));
        }
    }
    if (bunch_.size() < 2) return false;
    int onStart = 0;
    for (uint16_t s : bunch_) onStart += startSquare_[s];
    if (onStart == static_cast<int>(bunch_.size())) return false;
    // Known not dead with the man on this very square, or in the same area of the
    // level with the bunch alone.
    uint64_t square = level_.ManKey(man);
    for (uint16_t s : bunch_) square ^= level_.BoxKey(Square(s));
    square = ~square;  // apart from the area hashes
    uint64_t& knownHere = known_[square & (KNOWN_SLOTS - 1)];
    if (knownHere == square) return false;
    const int count = static_cast<int>(bunch_.size());
    const uint64_t hash = cluster_.Prepare(bunch_.data(), count, man);
    uint64_t& known = known_[hash & (KNOWN_SLOTS - 1)];
    if (known == hash || !cluster_.Search()) {
        known = hash;
        knownHere = square;
        return false;
    }
    // Cut it down: leave each box out in turn, out for good while the rest stay dead.
    kept_.assign(bunch_.begin(), bunch_.end());
    for (int k = 0; k < static_cast<int>(kept_.size()) && kept_.size() > 1;) {
        const uint16_t box = kept_[k];
        kept_.erase(kept_.begin() + k);
        if (cluster_.Dead(kept_.data(), static_cast<int>(kept_.size()), man)) continue;
        kept_.insert(kept_.begin() + k, box);
        ++k;
    }
    // The pattern's man's area: that of the boxes kept, alone in the level.
    cluster_.Prepare(kept_.data(), static_cast<int>(kept_.size()), man);
    patterns_.Add(kept_.data(), static_cast<int>(kept_.size()), cluster_.Area());
    return true;
}

}  // namespace hm::strong
