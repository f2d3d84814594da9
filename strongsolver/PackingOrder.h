#pragma once
// The order in which a level's goals are filled, found once before a search by working
// backwards from the solved position: with a box on every goal, the box that can be
// pulled off the goals out to a square some box starts on (the other boxes standing where
// they are, the man walking round) is taken out first, the goal nearest the level's open
// floor tried first; then the next, until every goal is empty. Only when no box can be
// taken out that far does any floor off the goals do (a box parked inside a room would
// have to be there before the goals in front of it are filled). Filling goes the other
// way: the goal emptied last is filled first. Goals whose boxes cannot be taken out once
// no other can go first, nearest the open floor filled last.
//
// The goals fall into goal areas (goals joined side by side). The pulls that take a box
// out, pushed back, are its way in: a box on a goal that this way uses, while the goal is
// still empty, has come in out of turn; every other box on a goal counts as packed, so
// goals that can be filled in either order do not wait for each other.

#include <cstdint>
#include <vector>

#include "strongsolver/Level.h"
#include "strongsolver/RowMasks.h"
#include "strongsolver/SearchTask.h"

namespace hm::strong {

class PackingOrder {
public:
    // `control`, when given, is asked between goals whether the run stopped; the goals
    // not yet taken out then keep the order of their distance from the open floor.
    explicit PackingOrder(const Level& level, const RunControl* control = nullptr);

    // Every goal, the first to fill first.
    const std::vector<int>& Order() const { return order_; }
    // The goals of each area in fill order.
    const std::vector<std::vector<int>>& Areas() const { return areas_; }
    // The area of a goal square, -1 elsewhere.
    int AreaOf(int square) const { return areaOf_[square]; }
    // True when every goal's box was taken out backwards.
    bool Complete() const { return complete_; }

    // Boxes on goals that stand in no way still needed: a box on a goal is in the way of
    // an earlier goal of the order while that goal is empty and the box or the man bringing
    // its box in uses this goal. Goals filled in another order than this one count as
    // packed as long as they leave the earlier goals' ways open.
    int Packed(const uint8_t* boxAt) const;
    // Boxes on goals in the way of an earlier empty goal.
    int OutOfTurn(const uint8_t* boxAt) const;
    bool InWay(int goal, const uint8_t* boxAt) const;
    // The first empty goal of an area's order, or -1 when it is full.
    int Next(int area, const uint8_t* boxAt) const;

private:
    // Pulls the box on `goal` (boxAt marking the boxes still on goals) until it stands
    // on a square a box starts on (`toStart`) or on any square off the goals; the man
    // starts beside it in an area holding floor that is no goal. On success way_ holds the
    // goals the box and the man use on the way in.
    bool TakesOut(std::vector<uint8_t>& boxAt, int goal, bool toStart);

    const Level& level_;
    std::vector<int> order_;
    std::vector<std::vector<int>> areas_;
    std::vector<int> areaOf_;
    bool complete_ = true;
    // Scratch of the pulls.
    FreeRows free_;
    RowReach reach_;
    std::vector<uint8_t> seen_;
    std::vector<int> queue_;
    std::vector<uint8_t> startAt_;  // start squares off the goals
    std::vector<int> from_;         // the node each node of the pulls was reached from
    std::vector<int> way_;          // the goals on the way in of the box taken out last
    // Per goal: the goals filled before it whose way in uses it.
    std::vector<std::vector<int>> blockedBy_;
};

}  // namespace hm::strong
