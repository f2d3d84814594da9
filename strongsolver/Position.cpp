#include "strongsolver/Position.h"

namespace hm::strong {

Position::Position(const Level& level)
    : boxAt(level.squares, 0), walkable(level.squares, 0), level_(level), flood_(level.squares) {
    for (int q = 0; q < level.squares; ++q) walkable[q] = level.wall[q] ? 0 : 1;
}

void Position::Load(const uint16_t* record) {
    for (int i = 1; i <= level_.boxCount; ++i) {
        boxAt[record[i]] = 1;
        walkable[record[i]] = 0;
    }
}

void Position::Clear(const uint16_t* record) {
    for (int i = 1; i <= level_.boxCount; ++i) {
        boxAt[record[i]] = 0;
        walkable[record[i]] = 1;
    }
}

int Position::FloodReach(int from, Marks& marks) {
    const uint32_t stamp = marks.Next();
    uint32_t* at = marks.at.data();
    const uint8_t* free = walkable.data();
    int* stack = flood_.data();
    int top = 0;
    int smallest = from;
    stack[top++] = from;
    at[from] = stamp;
    while (top > 0) {
        const int s = stack[--top];
        if (s < smallest) smallest = s;
        for (int d = 0; d < DIRS; ++d) {
            const int n = s + level_.step[d];
            if (!free[n] || at[n] == stamp) continue;
            at[n] = stamp;
            stack[top++] = n;
        }
    }
    return smallest;
}

}  // namespace hm::strong
