#pragma once
// The open positions of a search, sorted into cells by two features: boxes not yet where
// the search must bring them, and the number of separate floor areas the boxes cut the
// level into. The search takes the best position of each non-empty cell in turn, so one
// hopeless way of packing cannot hold it for the whole run. With cells off there is one
// cell, and the order is plain best-first.

#include <cstdint>
#include <vector>

#include "strongsolver/Level.h"
#include "strongsolver/Marks.h"
#include "strongsolver/OpenList.h"
#include "strongsolver/StateStore.h"

namespace hm::strong {

class OpenCells {
public:
    OpenCells(const Level& level, bool cells);

    int64_t Count() const { return count_; }
    // The cell of the position whose boxes `boxAt` marks, `misplaced` of them not yet
    // where they must go; 0 with cells off.
    int Cell(int misplaced, const uint8_t* boxAt);
    void Push(StateStore& store, uint32_t index, int64_t priority, int cell);
    // The best position of the next non-empty cell after the one used last.
    bool Pop(StateStore& store, uint32_t& index);

private:
    static constexpr int AREA_CELLS = 6;

    int FloorAreas(const uint8_t* boxAt);

    const Level& level_;
    const bool cells_;
    std::vector<OpenList> lists_;
    size_t cursor_ = 0;
    int64_t count_ = 0;
    std::vector<int> floor_, stack_;
    Marks areas_;
};

}  // namespace hm::strong
