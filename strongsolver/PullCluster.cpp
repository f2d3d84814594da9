#include "strongsolver/PullCluster.h"

#include <algorithm>
#include <bit>

namespace hm::strong {

PullCluster::Seen::Seen(size_t capacity)
    : capacity(capacity), slot(std::bit_ceil(capacity * 2), 0), slotStamp(slot.size(), 0) {
    nodes.reserve(capacity);
}

void PullCluster::Seen::Clear() {
    nodes.clear();
    if (++stamp == 0) {
        std::fill(slotStamp.begin(), slotStamp.end(), 0);
        stamp = 1;
    }
}

bool PullCluster::Seen::Insert(const Node& node, uint64_t hash, int count) {
    const size_t mask = slot.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        if (slotStamp[i] != stamp) {
            slotStamp[i] = stamp;
            slot[i] = static_cast<uint32_t>(nodes.size());
            nodes.push_back(node);
            return true;
        }
        const Node& other = nodes[slot[i]];
        if (other.man == node.man && std::equal(node.box, node.box + count, other.box))
            return false;
    }
}

PullCluster::PullCluster(const Level& level, const uint8_t* startSquare, int limit)
    : level_(level),
      startSquare_(startSquare),
      limit_(limit),
      free_(level),
      reach_(level),
      area_(level),
      reached_(static_cast<size_t>(limit) * RAW_PER_POSITION),
      expanded_(static_cast<size_t>(limit)) {}

uint64_t PullCluster::Hash(const Node& node) const {
    uint64_t h = level_.ManKey(Square(node.man));
    for (int k = 0; k < count_; ++k) h ^= level_.BoxKey(Square(node.box[k]));
    return h;
}

bool PullCluster::Apart(const Node& node) const {
    for (int a = 0; a < count_; ++a) {
        bool alone = true;
        for (int b = 0; b < count_ && alone; ++b) {
            if (b == a) continue;
            const int dx = level_.X(node.box[a]) - level_.X(node.box[b]);
            const int dy = level_.Y(node.box[a]) - level_.Y(node.box[b]);
            if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) alone = false;
        }
        if (alone) return true;
    }
    return false;
}

uint64_t PullCluster::Prepare(const uint16_t* boxes, int count, Square man) {
    count_ = count;
    Node& root = root_;
    root = Node{};
    std::copy(boxes, boxes + count, root.box);
    for (int k = 1; k < count; ++k)
        for (int j = k; j > 0 && root.box[j] < root.box[j - 1]; --j)
            std::swap(root.box[j], root.box[j - 1]);
    for (int k = 0; k < count; ++k) free_.Close(root.box[k]);
    root.man = static_cast<uint16_t>(area_.Flood(man.Index(), free_));
    for (int k = 0; k < count; ++k) free_.Open(root.box[k]);
    return Hash(root);
}

bool PullCluster::Dead(const uint16_t* boxes, int count, Square man) {
    Prepare(boxes, count, man);
    return Search();
}

bool PullCluster::Search() {
    const int count = count_;
    reached_.Clear();
    expanded_.Clear();
    reached_.Insert(root_, Hash(root_), count);
    for (size_t n = 0; n < reached_.nodes.size(); ++n) {
        Node node = reached_.nodes[n];
        // Children are kept with the man where the pull left him; his area is flooded
        // once a position is taken, and a position met again with the man elsewhere in
        // the same area is not looked at twice.
        for (int k = 0; k < count; ++k) free_.Close(node.box[k]);
        node.man = static_cast<uint16_t>(reach_.Flood(node.man, free_));
        bool go = expanded_.nodes.size() < static_cast<size_t>(limit_) &&
                  expanded_.Insert(node, Hash(node), count);
        if (go) {
            int onStart = 0;
            for (int k = 0; k < count; ++k) onStart += startSquare_[node.box[k]];
            if (onStart == count || (n > 0 && Apart(node))) {
                for (int k = 0; k < count; ++k) free_.Open(node.box[k]);
                return false;
            }
        }
        for (int k = 0; k < count && go; ++k) {
            const int from = node.box[k];
            for (int d = 0; d < DIRS; ++d) {
                const int to = from + level_.step[d];
                const int back = to + level_.step[d];
                if (!reach_.Reached(to) || !free_.IsOpen(back) || level_.unreached[to]) continue;
                Node child = node;
                child.box[k] = static_cast<uint16_t>(to);
                // Keep the boxes ascending: the moved one slides to its place.
                for (int j = k; j > 0 && child.box[j] < child.box[j - 1]; --j)
                    std::swap(child.box[j], child.box[j - 1]);
                for (int j = k; j + 1 < count && child.box[j] > child.box[j + 1]; ++j)
                    std::swap(child.box[j], child.box[j + 1]);
                child.man = static_cast<uint16_t>(back);
                if (reached_.nodes.size() == reached_.capacity) {
                    go = false;  // too many to tell
                    break;
                }
                reached_.Insert(child, Hash(child), count);
            }
        }
        for (int k = 0; k < count; ++k) free_.Open(node.box[k]);
        if (!go && expanded_.nodes.size() >= static_cast<size_t>(limit_)) return false;
        if (!go && reached_.nodes.size() == reached_.capacity) return false;
    }
    return true;
}

}  // namespace hm::strong
