#include "strongsolver/Answer.h"

#include "strongsolver/BoxPath.h"
#include "strongsolver/Record.h"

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

bool BuildAnswer(const GBoard& problem, const Level& level,
                 const std::vector<const uint16_t*>& path, BoardArray& answer) {
    BoardArray boards;
    const int boxes = level.boxCount;
    std::vector<Square> squares(boxes);
    // One board per push: the boxes, with `moved` (index into squares) on `at`, and the
    // man on the square behind it.
    auto add = [&](int moved, Square at, Square man) {
        GBoard board;
        for (int y = 0; y < level.height; ++y)
            for (int x = 0; x < level.width; ++x)
                board.cells[y][x] = FixedPart(problem.cells[y][x]);
        for (int i = 0; i < boxes; ++i) {
            const Square s = i == moved ? at : squares[i];
            board.cells[level.Y(s)][level.X(s)] |= CELL_BOX;
        }
        board.manX = level.X(man);
        board.manY = level.Y(man);
        MarkManArea(board, level, man.Index());
        boards.Add(board);
    };
    BoxPath mover(level);
    std::vector<uint8_t> boxAt(level.squares, 0);
    Square man = level.StartMan();
    const RecordView first(path.front());
    for (int i = 0; i < boxes; ++i) squares[i] = first.Box(i);
    add(-1, Square::None(), level.StartMan());
    for (size_t k = 1; k < path.size(); ++k) {
        const RecordView record(path[k]), parent(path[k - 1]);
        // The box that moved: on a square of the parent that this record lacks, to the
        // square of this record the parent lacks.
        auto holds = [&](RecordView r, Square s) {
            for (int j = 0; j < boxes; ++j)
                if (r.Box(j) == s) return true;
            return false;
        };
        int moved = 0;
        while (moved < boxes && holds(record, squares[moved])) ++moved;
        if (moved == boxes) continue;  // the search never stores such a step
        // With as many boxes in both, a square the parent lacks is always found.
        Square to = Square::None();
        for (int j = 0; j < boxes; ++j)
            if (!holds(parent, record.Box(j))) to = record.Box(j);
        if (!to.Valid()) return false;
        const Square from = squares[moved];
        // The move is found again as a path of single pushes in the parent position,
        // ending with the man in the area the search stored (a tunnel moves a box several
        // squares at once).
        std::vector<int> steps;
        for (Square s : squares) boxAt[s.Index()] = 1;
        const bool found = mover.Find(boxAt.data(), man.Index(), from.Index(), to.Index(),
                                      record.Man().Index(), steps);
        for (Square s : squares) boxAt[s.Index()] = 0;
        if (!found || steps.empty()) return false;
        Square behind = from;
        for (int at : steps) {
            add(moved, Square(at), behind);
            behind = Square(at);
        }
        man = steps.size() >= 2 ? Square(steps[steps.size() - 2]) : from;
        squares[moved] = to;
    }
    answer.Copy(boards);
    return true;
}

}  // namespace hm::strong
