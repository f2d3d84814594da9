#include "strongsolver/Rooms.h"

#include <algorithm>

namespace hm::strong {

Rooms::Rooms(const Level& level) : linkOf_(level.squares, -1) {
    const int n = level.squares;
    std::vector<uint8_t> passage(n, 0);
    for (int s = 0; s < n; ++s) {
        if (level.wall[s] || level.goal[s]) continue;
        int open[DIRS], count = 0;
        for (int d = 0; d < DIRS; ++d)
            if (!level.wall[s + level.step[d]]) open[count++] = d;
        if (count != 2) continue;
        const int a = open[0], b = open[1];
        // Directions d and d + 2 are opposite; otherwise the corner square lies between.
        passage[s] = (b - a) % 2 == 0 || level.wall[s + level.step[a] + level.step[b]];
    }
    // Rooms and passages, each a group of squares joined side by side.
    std::vector<int> group(n, -1), stack;
    int groups = 0;
    std::vector<uint8_t> isPassage;
    for (int s = 0; s < n; ++s) {
        if (level.wall[s] || group[s] >= 0) continue;
        const int g = groups++;
        isPassage.push_back(passage[s]);
        group[s] = g;
        stack.assign(1, s);
        while (!stack.empty()) {
            const int q = stack.back();
            stack.pop_back();
            for (int d = 0; d < DIRS; ++d) {
                const int next = q + level.step[d];
                if (level.wall[next] || group[next] >= 0 || passage[next] != passage[s]) continue;
                group[next] = g;
                stack.push_back(next);
            }
        }
    }
    std::vector<int> roomId(groups, -1), linkId(groups, -1);
    for (int g = 0; g < groups; ++g)
        if (!isPassage[g]) roomId[g] = rooms_++;
    // A passage is a link when its ends open into two different rooms.
    std::vector<int> first(groups, -1);
    std::vector<uint8_t> joins(groups, 0);
    for (int s = 0; s < n; ++s) {
        if (level.wall[s] || !passage[s]) continue;
        const int g = group[s];
        for (int d = 0; d < DIRS; ++d) {
            const int next = s + level.step[d];
            if (level.wall[next] || passage[next]) continue;
            const int room = roomId[group[next]];
            if (first[g] < 0)
                first[g] = room;
            else if (first[g] != room)
                joins[g] = 1;
        }
    }
    for (int g = 0; g < groups; ++g)
        if (joins[g]) linkId[g] = links_++;
    for (int s = 0; s < n; ++s)
        if (!level.wall[s] && passage[s]) linkOf_[s] = linkId[group[s]];
}

int Rooms::BlockedLinks(const uint16_t* boxes, int count, std::vector<uint8_t>& scratch) const {
    int blocked = 0;
    for (int i = 0; i < count; ++i) {
        const int link = linkOf_[boxes[i]];
        if (link < 0 || scratch[link]) continue;
        scratch[link] = 1;
        ++blocked;
    }
    for (int i = 0; i < count; ++i)
        if (linkOf_[boxes[i]] >= 0) scratch[linkOf_[boxes[i]]] = 0;
    return blocked;
}

}  // namespace hm::strong
