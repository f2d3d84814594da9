#pragma once
// The level as the strong solver sees it: squares numbered row by row (y * width + x),
// walls, goals, the start boxes and man, squares where a box can never reach a goal,
// push distances and hash keys. Built once per run, read only during the search (the
// searches of a portfolio share it).

#include <cstdint>
#include <vector>

#include "board/Board.h"
#include "strongsolver/Square.h"

namespace hm::strong {

constexpr int DIRS = 4;

struct Level {
    int width = 0, height = 0, squares = 0;
    int step[DIRS] = {};        // left, down, right, up
    std::vector<uint8_t> wall;  // 1: wall, or outside the part the man can ever reach
    std::vector<uint8_t> goal;
    std::vector<uint8_t> dead;  // a box here can never be pushed onto any goal
    // No box can ever be pushed here from its start square (other boxes left aside).
    std::vector<uint8_t> unreached;
    std::vector<int16_t> goals;
    std::vector<int16_t> startBoxes;  // ascending
    int startMan = 0;
    int boxCount = 0;
    // Fewest pushes from a square to each goal with no other box in the way (goal-major:
    // goalDistance[g * squares + s]); NO_PATH when the box cannot get there.
    std::vector<uint16_t> goalDistance;
    std::vector<uint16_t> nearestGoal;  // the smallest of them per square
    std::vector<uint64_t> boxKey, manKey;
    std::vector<uint8_t> row, col;  // of each square (the row-mask floods index by them)

    static constexpr uint16_t NO_PATH = 0xFFFF;

    // Reads the level; returns 0 or the invalid-level code (87 no goal, 86 boxes and
    // goals differ, 85 not exactly one man, 84 not enclosed by walls, in that order).
    int Read(const GBoard& board, int width, int height);

    // The queries by square (the tables below are indexed by Square::Index()). Next is
    // the neighbour of `s` in direction d, Back the one on its opposite side.
    Square Next(Square s, int d) const { return Square(s.Index() + step[d]); }
    Square Back(Square s, int d) const { return Square(s.Index() - step[d]); }

    bool Wall(Square s) const { return wall[s.Index()]; }
    bool Goal(Square s) const { return goal[s.Index()]; }
    bool Dead(Square s) const { return dead[s.Index()]; }
    bool Unreached(Square s) const { return unreached[s.Index()]; }
    uint64_t BoxKey(Square s) const { return boxKey[s.Index()]; }
    uint64_t ManKey(Square s) const { return manKey[s.Index()]; }
    uint16_t NearestGoal(Square s) const { return nearestGoal[s.Index()]; }
    Square StartMan() const { return Square(startMan); }
    Square StartBox(int i) const { return Square(startBoxes[i]); }

    // True when walls flank `s` across direction d: a one-wide tunnel square for a box
    // moved along d.
    bool Tunnel(Square s, int d) const {
        const int side = step[(d + 1) % DIRS];
        return wall[s.Index() + side] && wall[s.Index() - side];
    }

    // Fewest pushes from the nearest of `sources` to every square, other boxes left aside
    // (NO_PATH where none leads); `queue` is scratch of `squares` entries.
    void PushDistances(const int16_t* sources, int count, uint16_t* dist,
                       std::vector<int>& queue) const;

    int X(int s) const { return s % width; }
    int Y(int s) const { return s / width; }
    int X(Square s) const { return X(s.Index()); }
    int Y(Square s) const { return Y(s.Index()); }
};

}  // namespace hm::strong
