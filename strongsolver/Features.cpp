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
      floorAreas_(level.height) {}

int FeatureMeter::OutOfPlan(const uint8_t* boxAt, const uint16_t* boxes) const {
    int out = 0;
    for (const std::vector<int>& area : order_.Areas()) {
        size_t k = 0;
        while (k < area.size() && boxAt[area[k]]) ++k;
        for (; k < area.size(); ++k) out += boxAt[area[k]];
    }
    for (int i = 0; i < level_.boxCount; ++i) {
        const int b = boxes[i];
        if (level_.goal[b]) continue;
        for (int d = 0; d < DIRS; ++d) {
            const int g = b + level_.step[d];
            const int area = order_.AreaOf(g);
            if (area >= 0 && !boxAt[g] && order_.Areas()[area].size() >= 2) {
                ++out;
                break;
            }
        }
    }
    return out;
}

Features FeatureMeter::Measure(const Position& pos, const uint16_t* boxes) {
    Features f;
    f.packing = order_.Packed(pos.boxAt.data());
    f.connectivity = floorAreas_.Count(pos.freeRows, Features::CONNECTIVITY_CAP);
    f.roomConnectivity = rooms_.BlockedLinks(boxes, level_.boxCount, linkScratch_);
    f.outOfPlan = OutOfPlan(pos.boxAt.data(), boxes);
    return f;
}

}  // namespace hm::strong
