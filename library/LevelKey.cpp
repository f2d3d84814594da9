#include "library/LevelKey.h"

#include <algorithm>

namespace hm {

namespace {

char SquareChar(uint8_t cell) {
    if (IsWall(cell)) return '#';
    const bool goal = (cell & CELL_GOAL) != 0;
    if ((cell & 0x30) == CELL_BOX) return goal ? '*' : '$';
    if ((cell & 0x30) == CELL_MAN) return goal ? '+' : '@';
    return goal ? '.' : ' ';
}

}  // namespace

std::string LevelKey(const GBoard& board, int width, int height) {
    width = std::clamp(width, 0, MAX_SIZE);
    height = std::clamp(height, 0, MAX_SIZE);
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (SquareChar(board.At(x, y)) != ' ') {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    std::string key;
    for (int y = top; y <= bottom; ++y) {
        if (y > top) key += '\n';
        std::string row;
        for (int x = left; x <= right; ++x) row += SquareChar(board.At(x, y));
        row.erase(row.find_last_not_of(' ') + 1);
        key += row;
    }
    return key;
}

}  // namespace hm
