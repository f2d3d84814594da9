#pragma once
// The features of a position that the feature-space search projects it onto, each
// measured on the boxes and the man's floor:
// - packing: boxes on goals that stand in no earlier empty goal's way in of the packing
//   order (PackingOrder::Packed), more is better;
// - connectivity: the separate floor areas the boxes cut the level into, fewer is better
//   (the man reaches more of it);
// - room connectivity: the links between rooms that boxes block (Rooms), fewer is better;
// - out of plan: boxes standing against the packing, fewer is better: on a goal in the
//   way in of an earlier goal of the order that is still empty (in out of turn,
//   PackingOrder::OutOfTurn), or off the goals right beside an empty goal of an area of
//   two goals or more (parked where the packing must pass).
// A position's features together name its cell of the feature space.

#include <cstdint>
#include <vector>

#include "strongsolver/Level.h"
#include "strongsolver/PackingOrder.h"
#include "strongsolver/Position.h"
#include "strongsolver/Rooms.h"
#include "strongsolver/RowMasks.h"
#include "strongsolver/SquareRing.h"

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

    // The same for the children of one position, worked out from the parent's features
    // where a box move changes little: Parent() measures the parent (its boxes marked in
    // `pos`, listed in `boxes`) and keeps what the children need; Child() then measures a
    // child, `pos` showing it: the parent with the box on `from` moved to `to`. The
    // floor areas are counted afresh only where the box on `to` may cut one in two.
    Features Parent(const Position& pos, const uint16_t* boxes);
    Features Child(const Position& pos, int from, int to);

private:
    // Whether the box on `box` stands off the goals beside an empty goal of an area of two
    // goals or more; `boxAt(s)` tells the boxes.
    template <class BoxAt>
    bool Parked(int box, BoxAt boxAt) const;
    // The boxes of `boxes` parked so, `boxAt` marking them.
    int ParkedBoxes(const uint8_t* boxAt, const uint16_t* boxes) const;
    // The child's floor areas from the parent's: the box leaving `from` joins the areas
    // round it, and the box on `to` cuts none where the free squares round it hang
    // together; otherwise counted afresh.
    int ChildAreas(const Position& pos, int from, int to);

    const Level& level_;
    const PackingOrder& order_;
    const Rooms& rooms_;
    std::vector<uint8_t> linkScratch_;
    FloorAreaCount floorAreas_;
    // The parent of the children being measured: its features and their parts, and the
    // boxes on each link.
    Features parent_;
    int parentOutOfTurn_ = 0;
    std::vector<uint16_t> linkBoxes_;
    std::vector<int> linksHeld_;  // the links linkBoxes_ counts boxes on
    std::vector<int> near_;       // scratch: boxes beside a moved box's squares
    // The parent's floor area of each free square, numbered from areaBase_ + 1, and how
    // many there are (uncapped).
    std::vector<uint32_t> area_;
    uint32_t areaBase_ = 0;
    int parentAreas_ = 0;
    SquareRing ring_;
};

}  // namespace hm::strong
