#pragma once
// The positions a vicinity search works on: the level's squares numbered compactly (with
// their neighbours, goals, the squares from which no box reaches a goal, and each
// square's nearest squares), and a store of box layouts, each kept once as its box
// squares and found again by a hash of them.

#include <cstdint>
#include <vector>

#include "board/Board.h"
#include "optimizer/CountedVector.h"
#include "optimizer/Optimizer.h"

namespace hm {

// A square of the level in the vicinity search's numbering; NO_SQUARE for none.
using SquareId = int16_t;
constexpr SquareId NO_SQUARE = -1;

// Directions: left, down, right, up; the opposite of d is d ^ 2.
constexpr int DIRECTION_DX[4] = {-1, 0, 1, 0};
constexpr int DIRECTION_DY[4] = {0, 1, 0, -1};

class VicinitySquares {
public:
    // Numbers the squares that the man can reach from (manX, manY) on `board` with the
    // boxes taken away.
    VicinitySquares(const GBoard& board, int manX, int manY);

    int Count() const { return static_cast<int>(squares_.size()); }
    SquareId Id(int x, int y) const;
    Square At(SquareId id) const { return squares_[static_cast<size_t>(id)]; }
    SquareId Neighbour(SquareId id, int direction) const {
        return neighbours_[static_cast<size_t>(id) * 4 + static_cast<size_t>(direction)];
    }
    bool IsGoal(SquareId id) const { return goal_[static_cast<size_t>(id)] != 0; }
    // No goal can be reached from here by pushing a box alone.
    bool IsDead(SquareId id) const { return dead_[static_cast<size_t>(id)] != 0; }
    uint64_t Key(SquareId id) const { return keys_[static_cast<size_t>(id)]; }

    // Up to `count` squares nearest to `id` by walking over the floor, nearest first,
    // leaving out `id` itself and the dead squares.
    void PrepareNearest(int count);
    const SquareId* Nearest(SquareId id) const {
        return nearest_.data() + static_cast<size_t>(id) * static_cast<size_t>(nearestStride_);
    }
    int NearestCount(SquareId id) const { return nearestCount_[static_cast<size_t>(id)]; }

private:
    std::vector<Square> squares_;
    std::vector<SquareId> ids_;  // by y * MAX_SIZE + x
    std::vector<SquareId> neighbours_;
    std::vector<uint8_t> goal_;
    std::vector<uint8_t> dead_;
    std::vector<uint64_t> keys_;
    std::vector<SquareId> nearest_;
    std::vector<int> nearestCount_;
    int nearestStride_ = 0;
};

// Box layouts with a fixed number of boxes. A layout is given by its box squares in any
// order together with a map of the occupied squares, and its hash: the XOR of its
// squares' keys, so that a push changes it by two keys.
class PositionStore {
public:
    PositionStore(const VicinitySquares& level, int boxes);

    // The index of the layout, added when it is new.
    uint32_t Add(const SquareId* boxes, uint64_t hash, const uint8_t* occupied);
    // The index of the layout, or -1 when it is not stored.
    int64_t Find(uint64_t hash, const uint8_t* occupied) const;
    const SquareId* Boxes(uint32_t index) const {
        return squares_.data() + static_cast<size_t>(index) * static_cast<size_t>(boxes_);
    }
    uint32_t Size() const { return size_; }

private:
    bool Same(uint32_t index, const uint8_t* occupied) const;
    void Grow();

    const VicinitySquares& level_;
    int boxes_;
    uint32_t size_ = 0;
    CountedVector<SquareId> squares_;
    CountedVector<uint64_t> slots_;  // 0 for none, else (index + 1) << 32 | hash >> 32
    uint64_t mask_ = 0;
};

}  // namespace hm
