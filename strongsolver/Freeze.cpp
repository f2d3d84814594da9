#include "strongsolver/Freeze.h"

#include <cstddef>

namespace hm::strong {

Freeze::Freeze(const Level& level) : level_(level), assumedWall_(level.squares, 0) {
    frozen_.reserve(level.boxCount);
}

bool Freeze::FrozenOffGoal(const uint8_t* boxAt, Square square) {
    if (!FrozenBox(boxAt, square)) return false;
    for (int s : frozen_)
        if (!level_.goal[s]) return true;
    return false;
}

bool Freeze::FrozenBox(const uint8_t* boxAt, Square square) {
    boxAt_ = boxAt;
    frozen_.clear();
    return Frozen(square.Index());
}

bool Freeze::Frozen(int square) {
    assumedWall_[square] = 1;
    const size_t mark = frozen_.size();
    const bool frozen = Blocked(square, 0) && Blocked(square, 1);
    assumedWall_[square] = 0;
    if (frozen)
        frozen_.push_back(square);
    else
        frozen_.resize(mark);
    return frozen;
}

bool Freeze::Blocked(int square, int axis) {
    const int a = square + level_.step[axis == 0 ? 0 : 3];
    const int b = square + level_.step[axis == 0 ? 2 : 1];
    if (level_.wall[a] || level_.wall[b] || assumedWall_[a] || assumedWall_[b]) return true;
    if (level_.dead[a] && level_.dead[b]) return true;
    if (boxAt_[a] && Frozen(a)) return true;
    if (boxAt_[b] && Frozen(b)) return true;
    return false;
}

}  // namespace hm::strong
