#pragma once
// Goal macros: a goal area is a set of goal squares joined side by side; the squares
// next to it that are not its goals, and that some box can be pushed to from its start
// square, are its entrances (a square the man can stand on but no box can reach would
// give an order no box can follow). For each area of two goals or
// more an order to fill its goals is worked out once, backwards from the full area: the
// goal a box from an entrance can still reach with every other goal of the area filled
// is filled last (the nearest such goal first), and so on until the area is empty. An
// area with no such order gets no macro. Where the level's packing order (PackingOrder)
// takes every box out, its order of the area's goals is the one kept: found over the
// whole level, with the boxes taken out to where boxes start, it keeps one area's filling
// from closing the ways into another and from needing boxes parked inside the room.
//
// During the search a box pushed from an entrance into its area goes straight to the
// first empty goal of the order, when the man can push it there with the other boxes
// where they are: one move instead of a search over every way to fill the area.
//
// Working out an order costs about the square of the area's goals in box-path searches,
// so areas of more than MAX_GOALS goals get no macro, and the work stops when the run is
// stopped (a time limit or a cancel must not wait for it).

#include <cstdint>
#include <vector>

#include "strongsolver/BoxPath.h"
#include "strongsolver/Level.h"
#include "strongsolver/SearchTask.h"

namespace hm::strong {

class GoalMacro {
public:
    // `control`, when given, is asked between box-path searches whether the run stopped;
    // then the areas not yet ordered get no macro.
    explicit GoalMacro(const Level& level, const RunControl* control = nullptr);

    static constexpr size_t MAX_GOALS = 256;

    bool Any() const { return !orders_.empty(); }
    // The area whose entrance `square` is, or -1.
    int EntranceOf(Square square) const { return entranceOf_[square.Index()]; }
    // The area whose goal `square` is, or -1.
    int AreaOf(Square square) const { return areaOf_[square.Index()]; }
    // True when `square` is a goal of area `area`.
    bool InArea(int area, Square square) const { return areaOf_[square.Index()] == area; }
    // The first empty goal of the area's order, or Square::None() when every goal holds a
    // box.
    Square Target(int area, const uint8_t* boxAt) const;
    // The squares of the box after each push bringing it from `from` to `to` through the
    // area, the man starting on `man`; false when the other boxes leave no way. `boxes`,
    // when given, lists the boxes of `boxAt` (see BoxPath::Find).
    bool Path(uint8_t* boxAt, Square man, Square from, Square to, std::vector<int>& squares,
              const uint16_t* boxes = nullptr, int count = 0);

    // The fill order of each area, for the tests.
    const std::vector<std::vector<int>>& Orders() const { return orders_; }

private:
    bool OrderArea(const std::vector<int>& goals, const std::vector<int>& entrances,
                   std::vector<int>& order);

    const Level& level_;
    const RunControl* control_;
    std::vector<int> areaOf_;       // area of each goal square with a macro, -1 elsewhere
    std::vector<int> entranceOf_;   // area each entrance square leads into, -1 elsewhere
    std::vector<uint8_t> allowed_;  // the squares a macro's box may use: areas, entrances
    std::vector<std::vector<int>> orders_;
    BoxPath mover_;
};

}  // namespace hm::strong
