#include "strongsolver/Features.h"

#include <algorithm>
#include <bit>

namespace hm::strong {

uint32_t Features::Cell() const {
    auto byte = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return byte(packing) << 24 | byte(std::min(connectivity, CONNECTIVITY_CAP)) << 16 |
           byte(roomConnectivity) << 8 | byte(outOfPlan);
}

FeatureMeter::FeatureMeter(const Level& level, const PackingOrder& order, const Rooms& rooms)
    : level_(level),
      order_(order),
      rooms_(rooms),
      linkScratch_(rooms.LinkCount(), 0),
      floorAreas_(level.height),
      linkBoxes_(rooms.LinkCount(), 0),
      ring_(level) {
    linksHeld_.reserve(level.boxCount);
    near_.reserve(2 * DIRS);
    area_.assign(level.squares, 0);
}

int FeatureMeter::ChildAreas(const Position& pos, int from, int to) {
    constexpr int CAP = Features::CONNECTIVITY_CAP;
    const uint8_t* walkable = pos.walkable.data();
    // With both squares free: the areas round `from` (free before the move where they
    // are free now, and `to`) become one.
    uint32_t joined[DIRS];
    int distinct = 0;
    for (int d = 0; d < DIRS; ++d) {
        const int n = from + level_.step[d];
        if (n != to && !walkable[n]) continue;
        const uint32_t a = area_[n];
        if (std::find(joined, joined + distinct, a) == joined + distinct) joined[distinct++] = a;
    }
    int areas = parentAreas_ + 1 - distinct;
    // Then the box on `to`: an area of its own goes; an area round it whose free squares
    // form one run of the ring of eight stays whole.
    const int runs = ring_.StraightRuns(walkable, to);
    if (runs == 0) return std::min(areas - 1, CAP);
    if (runs > 1) return floorAreas_.Count(pos.freeRows, CAP);
    return std::min(areas, CAP);
}

template <class BoxAt>
bool FeatureMeter::Parked(int box, BoxAt boxAt) const {
    if (level_.goal[box]) return false;
    for (int d = 0; d < DIRS; ++d) {
        const int g = box + level_.step[d];
        const int area = order_.AreaOf(g);
        if (area >= 0 && !boxAt(g) && order_.Areas()[area].size() >= 2) return true;
    }
    return false;
}

int FeatureMeter::ParkedBoxes(const uint8_t* boxAt, const uint16_t* boxes) const {
    int parked = 0;
    for (int i = 0; i < level_.boxCount; ++i)
        parked += Parked(boxes[i], [&](int s) { return boxAt[s] != 0; });
    return parked;
}

Features FeatureMeter::Measure(const Position& pos, const uint16_t* boxes) {
    const uint8_t* boxAt = pos.boxAt.data();
    Features f;
    f.packing = order_.Packed(boxAt);
    f.connectivity = floorAreas_.Count(pos.freeRows, Features::CONNECTIVITY_CAP);
    f.roomConnectivity = rooms_.BlockedLinks(boxes, level_.boxCount, linkScratch_);
    f.outOfPlan = order_.OutOfTurn(boxAt) + ParkedBoxes(boxAt, boxes);
    return f;
}

Features FeatureMeter::Parent(const Position& pos, const uint16_t* boxes) {
    for (int link : linksHeld_) linkBoxes_[link] = 0;
    linksHeld_.clear();
    const uint8_t* boxAt = pos.boxAt.data();
    Features& f = parent_;
    f.packing = order_.Packed(boxAt);
    if (areaBase_ > 0xFFFF0000u) {
        std::fill(area_.begin(), area_.end(), 0);
        areaBase_ = 0;
    }
    const uint32_t base = areaBase_ + 1;
    // Every area labelled, past the cap too, for the children's counts.
    parentAreas_ =
        floorAreas_.Count(pos.freeRows, level_.squares, [&](int row, uint64_t squares, int area) {
            for (; squares != 0; squares &= squares - 1)
                area_[row * level_.width + std::countr_zero(squares)] =
                    base + static_cast<uint32_t>(area);
        });
    areaBase_ = base + static_cast<uint32_t>(parentAreas_);
    f.connectivity = std::min(parentAreas_, Features::CONNECTIVITY_CAP);
    f.roomConnectivity = 0;
    for (int i = 0; i < level_.boxCount; ++i) {
        const int link = rooms_.LinkOf(boxes[i]);
        if (link < 0) continue;
        if (linkBoxes_[link]++ == 0) {
            linksHeld_.push_back(link);
            ++f.roomConnectivity;
        }
    }
    parentOutOfTurn_ = order_.OutOfTurn(boxAt);
    f.outOfPlan = parentOutOfTurn_ + ParkedBoxes(boxAt, boxes);
    return f;
}

Features FeatureMeter::Child(const Position& pos, int from, int to) {
    const uint8_t* boxAt = pos.boxAt.data();
    Features f = parent_;
    f.connectivity = ChildAreas(pos, from, to);
    // A link changes only when the box leaves it as its last box or enters it first.
    const int left = rooms_.LinkOf(from), entered = rooms_.LinkOf(to);
    if (left != entered) {
        if (left >= 0 && linkBoxes_[left] == 1) --f.roomConnectivity;
        if (entered >= 0 && linkBoxes_[entered] == 0) ++f.roomConnectivity;
    }
    // Packing and boxes in out of turn change only when a goal is emptied or filled, and
    // so does whether a box beside the two squares is parked against an empty goal.
    const bool goals = level_.goal[from] || level_.goal[to];
    int outOfTurn = parentOutOfTurn_;
    if (goals) {
        // Every box on a goal is either packed or in out of turn.
        const int onGoals =
            parent_.packing + parentOutOfTurn_ - level_.goal[from] + level_.goal[to];
        f.packing = order_.Packed(boxAt);
        outOfTurn = onGoals - f.packing;
    }
    auto now = [&](int s) { return boxAt[s] != 0; };
    auto before = [&](int s) { return s == from || (s != to && boxAt[s] != 0); };
    int parked = parent_.outOfPlan - parentOutOfTurn_;
    parked += static_cast<int>(Parked(to, now)) - static_cast<int>(Parked(from, before));
    if (goals) {
        near_.clear();
        for (int square : {from, to}) {
            for (int d = 0; d < DIRS; ++d) {
                const int n = square + level_.step[d];
                if (n != to && boxAt[n] && std::find(near_.begin(), near_.end(), n) == near_.end())
                    near_.push_back(n);
            }
        }
        for (int n : near_)
            parked += static_cast<int>(Parked(n, now)) - static_cast<int>(Parked(n, before));
    }
    f.outOfPlan = outOfTurn + parked;
    return f;
}

}  // namespace hm::strong
