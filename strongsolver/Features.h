#pragma once
// The features of a position that the feature-space search projects it onto, each
// measured on the boxes and the man's floor:
// - packing: boxes on each goal area's first goals of the packing order (PackingOrder),
//   more is better;
// - connectivity: the separate floor areas the boxes cut the level into, fewer is better
//   (the man reaches more of it);
// - room connectivity: the links between rooms that boxes block (Rooms), fewer is better;
// - out of plan: boxes standing against the packing, fewer is better: on an area's goal
//   while an earlier goal of its order is empty (in out of turn), or off the goals right
//   beside an empty goal of an area of two goals or more (parked where the packing must
//   pass).
// A position's features together name its cell of the feature space.

#include <cstdint>
#include <vector>

#include "strongsolver/Level.h"
#include "strongsolver/PackingOrder.h"
#include "strongsolver/Position.h"
#include "strongsolver/Rooms.h"
#include "strongsolver/RowMasks.h"

namespace hm::strong {

struct Features {
    int packing = 0;
    int connectivity = 0;
    int roomConnectivity = 0;
    int outOfPlan = 0;

    // The cell: every feature capped to a byte (connectivity to CONNECTIVITY_CAP).
    uint32_t Cell() const;
    static constexpr int CONNECTIVITY_CAP = 15;
};

class FeatureMeter {
public:
    FeatureMeter(const Level& level, const PackingOrder& order, const Rooms& rooms);

    // The features of the position in `pos` (its boxes marked), `boxes` its box squares.
    Features Measure(const Position& pos, const uint16_t* boxes);

private:
    int OutOfPlan(const uint8_t* boxAt, const uint16_t* boxes) const;

    const Level& level_;
    const PackingOrder& order_;
    const Rooms& rooms_;
    std::vector<uint8_t> linkScratch_;
    FloorAreaCount floorAreas_;
};

}  // namespace hm::strong
