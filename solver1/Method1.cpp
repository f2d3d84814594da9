// SolveMethod1: loads the level onto Method1's fixed grid, runs the search and turns the
// solution chain into an answer of one state per push.

#include "solver1/Method1.h"

#include <memory>
#include <new>

#include "solver1/Method1Search.h"

namespace hm {

namespace {

int InputCode(uint8_t cell) {
    switch (cell) {
        case 0x00:
            return M1_FLOOR;
        case 0x10:
            return M1_MAN;
        case 0x20:
            return M1_BOX;
        case 0x40:
            return M1_GOAL;
        case 0x50:
            return M1_MAN_ON_GOAL;
        case 0x60:
            return M1_BOX_ON_GOAL;
        default:
            return M1_WALL;
    }
}

// The answer state of one chain position: the level's walls and goals, the position's
// boxes, and the man's whole region.
GBoard ChainState(const GBoard& level, const Method1Search& search, int slot) {
    GBoard state;
    for (int y = 0; y < BoardHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x) {
            const uint8_t cell = level.At(x, y);
            state.At(x, y) = IsWall(cell) ? CELL_WALL : static_cast<uint8_t>(cell & CELL_GOAL);
        }
    const uint8_t* key = search.Key(slot);
    for (int i = 0; i < search.BoxCount(); ++i)
        state.At(key[i] % Method1Grid::COLUMNS, key[i] / Method1Grid::COLUMNS) |= CELL_BOX;
    const int man = key[search.BoxCount()];
    state.manX = man % Method1Grid::COLUMNS;
    state.manY = man / Method1Grid::COLUMNS;
    state.Normalize();
    return state;
}

}  // namespace

Method1Result SolveMethod1(const GBoard& level, BoardArray& answer) {
    Method1Result result;
    if (BoardWidth > Method1Grid::COLUMNS) {
        result.code = METHOD1_TOO_WIDE;
        return result;
    }
    if (BoardHeight > Method1Grid::ROWS) {
        result.code = METHOD1_TOO_HIGH;
        return result;
    }
    int input[Method1Grid::SQUARES];
    for (int y = 0; y < Method1Grid::ROWS; ++y)
        for (int x = 0; x < Method1Grid::COLUMNS; ++x)
            input[y * Method1Grid::COLUMNS + x] =
                IsInsideLevel(x, y) ? InputCode(level.At(x, y)) : M1_WALL;

    try {
        auto search = std::make_unique<Method1Search>();
        result.code = search->Run(input, BoardWidth, BoardHeight);
        result.stored = search->Stored();
        if (result.code != METHOD1_SOLVED) return result;

        // The answer is built apart and installed whole.
        BoardArray built;
        built.Add(level);
        for (int slot = search->ChainNext(search->ChainStart()); slot != -1;
             slot = search->ChainNext(slot))
            built.Add(ChainState(level, *search, slot));
        answer = std::move(built);
    } catch (const std::bad_alloc&) {
        result.code = METHOD1_OUT_OF_MEMORY;
    }
    return result;
}

}  // namespace hm
