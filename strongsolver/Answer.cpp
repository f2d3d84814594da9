#include "strongsolver/Answer.h"

namespace hm::strong {

namespace {

uint8_t FixedPart(uint8_t cell) {
    if (cell == CELL_WALL || !IsKnownCell(cell)) return CELL_WALL;
    return cell & CELL_GOAL;
}

// CELL_MAN on every square the man can walk to from (x, y) inside the level.
void MarkManArea(GBoard& board, const Level& level, int man) {
    std::vector<int> stack{man};
    board.cells[level.Y(man)][level.X(man)] |= CELL_MAN;
    while (!stack.empty()) {
        const int s = stack.back();
        stack.pop_back();
        for (int d = 0; d < DIRS; ++d) {
            const int n = s + level.step[d];
            if (n < 0 || n >= level.squares) continue;
            if (d == 0 && level.X(s) == 0) continue;
            if (d == 2 && level.X(s) == level.width - 1) continue;
            uint8_t& cell = board.cells[level.Y(n)][level.X(n)];
            if (cell == CELL_WALL || (cell & (CELL_MAN | CELL_BOX)) != 0) continue;
            cell |= CELL_MAN;
            stack.push_back(n);
        }
    }
}

}  // namespace

void BuildAnswer(const GBoard& problem, const Level& level, const StateStore& store,
                 const std::vector<uint32_t>& path, BoardArray& answer) {
    BoardArray boards;
    const int boxes = level.boxCount;
    for (size_t k = 0; k < path.size(); ++k) {
        const uint16_t* record = store.Record(path[k]);
        GBoard board;
        for (int y = 0; y < level.height; ++y)
            for (int x = 0; x < level.width; ++x)
                board.cells[y][x] = FixedPart(problem.cells[y][x]);
        for (int i = 1; i <= boxes; ++i)
            board.cells[level.Y(record[i])][level.X(record[i])] |= CELL_BOX;
        int man = level.startMan;
        if (k > 0) {
            // The square the pushed box left: in the parent's record, not in this one.
            const uint16_t* parent = store.Record(path[k - 1]);
            int a = 1;
            for (; a <= boxes; ++a) {
                bool present = false;
                for (int j = 1; j <= boxes; ++j) present = present || record[j] == parent[a];
                if (!present) break;
            }
            man = parent[a];
        }
        board.manX = level.X(man);
        board.manY = level.Y(man);
        MarkManArea(board, level, man);
        boards.Add(board);
    }
    answer.Copy(boards);
}

}  // namespace hm::strong
