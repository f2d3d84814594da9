#include "optimizer/VicinityPositions.h"

#include <algorithm>

namespace hm {

VicinitySquares::VicinitySquares(const GBoard& board, int manX, int manY)
    : ids_(static_cast<size_t>(MAX_SQUARES), NO_SQUARE) {
    // The squares, in the order the man's flood meets them.
    auto index = [](int x, int y) { return static_cast<size_t>(y * MAX_SIZE + x); };
    if (IsInsideLevel(manX, manY) && !IsWall(board.At(manX, manY))) {
        ids_[index(manX, manY)] = 0;
        squares_.push_back({manX, manY});
        for (size_t head = 0; head < squares_.size(); ++head) {
            const Square at = squares_[head];
            for (int d = 0; d < 4; ++d) {
                const int x = at.x + DIRECTION_DX[d], y = at.y + DIRECTION_DY[d];
                if (!IsInsideLevel(x, y) || IsWall(board.At(x, y)) || ids_[index(x, y)] >= 0)
                    continue;
                ids_[index(x, y)] = static_cast<SquareId>(squares_.size());
                squares_.push_back({x, y});
            }
        }
    }
    const size_t count = squares_.size();
    neighbours_.assign(count * 4, NO_SQUARE);
    goal_.assign(count, 0);
    keys_.resize(count);
    uint64_t seed = 0x9E3779B97F4A7C15ull;
    for (size_t i = 0; i < count; ++i) {
        const Square at = squares_[i];
        for (int d = 0; d < 4; ++d)
            neighbours_[i * 4 + static_cast<size_t>(d)] =
                Id(at.x + DIRECTION_DX[d], at.y + DIRECTION_DY[d]);
        goal_[i] = (board.At(at.x, at.y) & CELL_GOAL) != 0;
        // A fixed mix (splitmix64): the same keys every run.
        seed += 0x9E3779B97F4A7C15ull;
        uint64_t z = seed;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        keys_[i] = z ^ (z >> 31);
    }

    // Live squares: a box there can be pushed to a goal. Pulled back from the goals: a
    // box reaches t from s = t - d when the man can stand on s - d.
    dead_.assign(count, 1);
    std::vector<SquareId> queue;
    for (size_t i = 0; i < count; ++i)
        if (goal_[i] != 0) {
            dead_[i] = 0;
            queue.push_back(static_cast<SquareId>(i));
        }
    for (size_t head = 0; head < queue.size(); ++head) {
        const SquareId t = queue[head];
        for (int d = 0; d < 4; ++d) {
            const SquareId s = Neighbour(t, d ^ 2);
            if (s == NO_SQUARE || dead_[static_cast<size_t>(s)] == 0) continue;
            if (Neighbour(s, d ^ 2) == NO_SQUARE) continue;
            dead_[static_cast<size_t>(s)] = 0;
            queue.push_back(s);
        }
    }
}

SquareId VicinitySquares::Id(int x, int y) const {
    if (!IsInsideLevel(x, y)) return NO_SQUARE;
    return ids_[static_cast<size_t>(y * MAX_SIZE + x)];
}

void VicinitySquares::PrepareNearest(int count) {
    const int squares = Count();
    count = std::max(0, std::min(count, squares));
    if (count <= nearestStride_) return;
    nearestStride_ = count;
    nearest_.assign(static_cast<size_t>(squares) * static_cast<size_t>(count), NO_SQUARE);
    nearestCount_.assign(static_cast<size_t>(squares), 0);
    std::vector<int> seen(static_cast<size_t>(squares), -1);
    std::vector<SquareId> queue;
    for (SquareId from = 0; from < squares; ++from) {
        // Walking outward from `from`, nearest first.
        queue.assign(1, from);
        seen[static_cast<size_t>(from)] = from;
        SquareId* out = nearest_.data() + static_cast<size_t>(from) * static_cast<size_t>(count);
        int found = 0;
        for (size_t head = 0; head < queue.size() && found < count; ++head) {
            const SquareId at = queue[head];
            if (at != from && !IsDead(at)) out[found++] = at;
            for (int d = 0; d < 4; ++d) {
                const SquareId next = Neighbour(at, d);
                if (next == NO_SQUARE || seen[static_cast<size_t>(next)] == from) continue;
                seen[static_cast<size_t>(next)] = from;
                queue.push_back(next);
            }
        }
        nearestCount_[static_cast<size_t>(from)] = found;
    }
}

PositionStore::PositionStore(const VicinitySquares& squares, int boxes)
    : level_(squares), boxes_(boxes) {
    slots_.assign(1024, 0);
    mask_ = slots_.size() - 1;
}

bool PositionStore::Same(uint32_t index, const uint8_t* occupied) const {
    const SquareId* boxes = Boxes(index);
    for (int i = 0; i < boxes_; ++i)
        if (occupied[boxes[i]] == 0) return false;
    return true;
}

int64_t PositionStore::Find(uint64_t hash, const uint8_t* occupied) const {
    const uint64_t tag = hash >> 32;
    for (uint64_t slot = hash & mask_;; slot = (slot + 1) & mask_) {
        const uint64_t entry = slots_[slot];
        if (entry == 0) return -1;
        if ((entry & 0xFFFFFFFFull) == tag) {
            const uint32_t index = static_cast<uint32_t>((entry >> 32) - 1);
            if (Same(index, occupied)) return index;
        }
    }
}

uint32_t PositionStore::Add(const SquareId* boxes, uint64_t hash, const uint8_t* occupied) {
    const int64_t found = Find(hash, occupied);
    if (found >= 0) return static_cast<uint32_t>(found);
    if ((static_cast<uint64_t>(size_) + 1) * 2 > slots_.size()) Grow();
    squares_.insert(squares_.end(), boxes, boxes + boxes_);
    const uint32_t index = size_++;
    uint64_t slot = hash & mask_;
    while (slots_[slot] != 0) slot = (slot + 1) & mask_;
    slots_[slot] = (static_cast<uint64_t>(index) + 1) << 32 | (hash >> 32);
    return index;
}

void PositionStore::Grow() {
    // The entries keep only the high half of the hash: the layouts are hashed again
    // from their squares.
    CountedVector<uint64_t> fresh(slots_.size() * 2, 0);
    const uint64_t mask = fresh.size() - 1;
    for (uint64_t entry : slots_) {
        if (entry == 0) continue;
        const SquareId* boxes = Boxes(static_cast<uint32_t>((entry >> 32) - 1));
        uint64_t hash = 0;
        for (int i = 0; i < boxes_; ++i) hash ^= level_.Key(boxes[i]);
        uint64_t slot = hash & mask;
        while (fresh[slot] != 0) slot = (slot + 1) & mask;
        fresh[slot] = entry;
    }
    slots_.swap(fresh);
    mask_ = mask;
}

}  // namespace hm
