#pragma once
// The boxes of the position a search is expanding, marked on the level's squares, and
// the man's flood over the squares free of walls and boxes.

#include <cstdint>
#include <vector>

#include "strongsolver/Level.h"
#include "strongsolver/Marks.h"

namespace hm::strong {

class Position {
public:
    explicit Position(const Level& level);

    // Marks (or unmarks) the boxes of a stored record (record[1] to record[boxCount]).
    void Load(const uint16_t* record);
    void Clear(const uint16_t* record);
    void MoveBox(int from, int to) {
        boxAt[from] = 0;
        boxAt[to] = 1;
        walkable[from] = 1;
        walkable[to] = 0;
    }
    // Marks the man's area from `from` with a new stamp of `marks`; returns its smallest
    // square, the man's square in stored records.
    int FloodReach(int from, Marks& marks);

    // The man's area after a box moved one square from `from` to `to` (boxAt and
    // walkable already show the move), worked out without a flood: `marks` holds the
    // area before the move under its current stamp, `smallest` its smallest square. When
    // the move can neither join `from` to floor outside the area nor cut the area at
    // `to`, `from` is marked, `to` unmarked, and the new smallest square returned;
    // UndoMovedReach restores the marks. Otherwise -1, marks unchanged: only a flood can
    // tell the new area.
    int MovedReach(Marks& marks, int smallest, int from, int to);
    void UndoMovedReach(Marks& marks, int from, int to) {
        marks.at[from] = 0;
        marks.at[to] = movedToMark_;
    }

    std::vector<uint8_t> boxAt;
    std::vector<uint8_t> walkable;  // 1: neither wall nor box

private:
    const Level& level_;
    std::vector<int> flood_;  // the flood's stack
    int ring_[8];             // offsets of the eight squares around a square, in turn
    uint32_t movedToMark_ = 0;
};

}  // namespace hm::strong
