#pragma once
// The packing lane of a goal area: for each step of the area's fill order, the way a box
// takes from an entrance to the goal that step fills (the earlier goals filled, the later
// ones empty), found once with a box-path search, and the square the man stands on for
// each of its pushes. In a position, the box on the lane nearest the next goal is the one
// the packing brings in next; a box standing on a square the man needs for its pushes
// (the man's access to push it from where it stands, or any later push), a box on a goal
// of the area further along the lane, or that next box itself when the man cannot get
// behind it, is parked in the way of the packing: out of plan. Boxes further back on the
// lane wait their turn and count for nothing.
//
// The goals a lane uses (the box's squares, the man's for each push and those he walks over
// between pushes, by a shortest walk) tell which later goals may be filled out of turn:
// a goal on no lane of an earlier empty goal leaves those steps open.
//
// Working out the lanes costs a box-path search per goal, entrance and side; areas of
// more than MAX_GOALS goals get no lane, and the work stops when the run is stopped.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "strongsolver/BoxPath.h"
#include "strongsolver/GoalMacro.h"
#include "strongsolver/Level.h"
#include "strongsolver/SearchTask.h"

namespace hm::strong {

class PackingLane {
public:
    // With `active` false no lane is worked out (a search that does not ask for them).
    PackingLane(const Level& level, const GoalMacro& macro, bool active = true,
                const RunControl* control = nullptr);

    static constexpr size_t MAX_GOALS = 64;

    bool Any() const { return any_; }
    // The bytes the lanes hold (a box path and a man path per step: the goals times the
    // squares at most), for the search's memory budget.
    size_t Bytes() const {
        size_t bytes = 0;
        for (const std::vector<Way>& area : lanes_)
            for (const Way& way : area)
                bytes +=
                    (way.box.capacity() + way.man.capacity() + way.walk.capacity()) * sizeof(int) +
                    sizeof(Way);
        for (const std::vector<int>& goals : blockedBy_) bytes += goals.capacity() * sizeof(int);
        return bytes;
    }
    // The boxes of `boxAt` out of plan; `manArea(s)` tells whether the man can walk to
    // square s.
    template <class ManArea>
    int OutOfPlan(const uint8_t* boxAt, ManArea manArea) const;

    // The first empty goal of the area's order after its next one that stands on no lane
    // of an earlier empty goal (InWay), or Square::None(): a goal that can be filled out of
    // turn and leave the steps before it open, where goals are interchangeable.
    Square Spare(int area, const uint8_t* boxAt) const {
        const std::vector<int>& order = macro_.Orders()[area];
        size_t k = 0;
        while (k < order.size() && boxAt[order[k]]) ++k;
        for (++k; k < order.size(); ++k)
            if (!boxAt[order[k]] && !InWay(order[k], boxAt)) return Square(order[k]);
        return Square::None();
    }
    // Whether a box on `goal` would stand in the way of an earlier empty goal of its
    // area's order: on that step's lane, as the box's square, the man's for a push or one
    // he walks over between pushes; every later goal is in the way of a step with no lane.
    bool InWay(int goal, const uint8_t* boxAt) const {
        for (int earlier : blockedBy_[goal])
            if (!boxAt[earlier]) return true;
        return false;
    }

    // The lane of an area's step `k`: the box's squares from the entrance to the goal
    // (empty when no box can take that step), for the tests.
    const std::vector<int>& Lane(int area, size_t k) const { return lanes_[area][k].box; }

private:
    struct Way {
        std::vector<int> box;   // the box's squares, entrance first, goal last
        std::vector<int> man;   // man[j]: where the man stands to push from box[j]
        std::vector<int> walk;  // the goals the man walks over between the pushes
    };

    const GoalMacro& macro_;
    std::vector<std::vector<Way>> lanes_;  // per area, per step of its fill order
    // Per goal square: the goals before it in its area's order whose lane it stands on.
    std::vector<std::vector<int>> blockedBy_;
    bool any_ = false;
};

template <class ManArea>
int PackingLane::OutOfPlan(const uint8_t* boxAt, ManArea manArea) const {
    int out = 0;
    const std::vector<std::vector<int>>& orders = macro_.Orders();
    for (size_t a = 0; a < lanes_.size(); ++a) {
        const std::vector<int>& order = orders[a];
        size_t k = 0;
        while (k < order.size() && boxAt[order[k]]) ++k;
        if (k == order.size() || k >= lanes_[a].size()) continue;
        const Way& lane = lanes_[a][k];
        const int last = static_cast<int>(lane.box.size()) - 1;
        // The next box: the one on the lane nearest the goal. A box on a later goal of
        // the area stands in the lane itself.
        int next = -1;
        for (int j = last - 1; j >= 0 && next < 0; --j) {
            if (!boxAt[lane.box[j]]) continue;
            if (macro_.InArea(static_cast<int>(a), Square(lane.box[j])))
                ++out;
            else
                next = j;
        }
        if (next >= 0 && !boxAt[lane.man[next]] && !manArea(Square(lane.man[next]))) ++out;
        // The man's squares of the pushes still to come; the next box leaves its own.
        const int own = next >= 0 ? lane.box[next] : -1;
        for (int j = std::max(next, 0); j < last; ++j)
            out += lane.man[j] != own && boxAt[lane.man[j]];
    }
    return out;
}

}  // namespace hm::strong
