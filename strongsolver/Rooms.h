#pragma once
// The level as rooms joined by passages. A passage square is floor that is no goal, with
// exactly two open neighbours, either opposite each other (a straight tunnel) or round a
// corner whose diagonal square is wall (the bend of a corridor, not the corner of a
// room); a passage is a run of such squares side by side. The other floor falls into
// rooms. A passage that joins two different rooms is a link: a box standing in it cuts
// the man's way between them.

#include <cstdint>
#include <vector>

#include "strongsolver/Level.h"

namespace hm::strong {

class Rooms {
public:
    explicit Rooms(const Level& level);

    int RoomCount() const { return rooms_; }
    int LinkCount() const { return links_; }
    // The link a square belongs to, or -1.
    int LinkOf(int square) const { return linkOf_[square]; }
    // Links holding at least one of the `count` boxes listed in `boxes`; `scratch` is
    // marked per link and must hold LinkCount() entries.
    int BlockedLinks(const uint16_t* boxes, int count, std::vector<uint8_t>& scratch) const;

private:
    std::vector<int> linkOf_;
    int rooms_ = 0, links_ = 0;
};

}  // namespace hm::strong
