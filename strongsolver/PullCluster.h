#pragma once
// A deadlock test of the backward search over a few boxes alone: every position the
// pulls of those boxes reach in the level where they are the only boxes, searched in
// full up to a limit. When none holds every one of them on a start square, they can
// never all get back to the start: in a position with more boxes the others only take
// room from the man and from them, so a pull sequence there, its other boxes' pulls left
// out, is one here. Found dead, the boxes and the man's area make a pattern that stays
// dead wherever the same boxes stand with the man in that area (DeadPatterns).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "strongsolver/Level.h"
#include "strongsolver/RowMasks.h"
#include "strongsolver/Square.h"

namespace hm::strong {

class PullCluster {
public:
    static constexpr int MAX_BOXES = 6;

    // `startSquare` marks the start box squares (1 = start) and must outlive the test;
    // `limit` is the most positions one test looks at.
    PullCluster(const Level& level, const uint8_t* startSquare, int limit);

    // True when `count` boxes (at most MAX_BOXES) on `boxes`, the man on `man`, alone in
    // the level, can never all be pulled onto start squares; false when some position
    // holds them there, or the limit ends the search first, or a box gets apart from
    // the others (the rest may still be stuck, but the test is for bunches: it gives up
    // where it would have to search far, and a bunch stuck without that box is tested
    // when a box is next pulled beside it).
    bool Dead(const uint16_t* boxes, int count, Square man);
    // Dead in two steps: Prepare takes the boxes and the man, works out the man's area
    // (Area) and returns a hash of the position (the boxes and the area); Search
    // then tells whether it is dead.
    uint64_t Prepare(const uint16_t* boxes, int count, Square man);
    bool Search();
    // After Dead or Prepare: the man's area of the position it was asked about (only those boxes in
    // the level).
    const RowReach& Area() const { return area_; }

private:
    struct Node {
        uint16_t box[MAX_BOXES];  // ascending
        uint16_t man;             // the smallest square of his area
    };
    // A set of positions: the nodes in the order found, open addressing over their
    // numbers, cleared through stamps.
    struct Seen {
        explicit Seen(size_t capacity);
        void Clear();
        bool Insert(const Node& node, uint64_t hash, int count);  // false when there already
        size_t capacity;                                          // the most nodes it takes
        std::vector<Node> nodes;
        std::vector<uint32_t> slot, slotStamp;
        uint32_t stamp = 0;
    };
    static constexpr int RAW_PER_POSITION = 4;  // positions found per position looked at
    uint64_t Hash(const Node& node) const;
    // True when some box stands apart from all the others (no other box side by side or
    // corner to corner with it): the bunch has come apart, and the test gives up on it
    // (taken as not dead).
    bool Apart(const Node& node) const;

    const Level& level_;
    const uint8_t* startSquare_;
    const int limit_;
    int count_ = 0;
    FreeRows free_;
    RowReach reach_, area_;
    Node root_{};
    Seen reached_;   // with the man where a pull left him
    Seen expanded_;  // with the man's area's smallest square
};

}  // namespace hm::strong
