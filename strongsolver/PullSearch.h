#pragma once
// A best-first search of the strong solver that runs backwards: from the solved
// position (every goal holding a box, the man in any of his possible areas) it pulls
// boxes until they stand on the level's start squares with the start man in the man's
// area. Read in reverse, its path is a forward answer of single pushes. Packing a goal
// room is unpacking it here, where a box pulled out of the way never blocks the ones
// still inside, so it finds packing orders the forward search stumbles over.

#include <cstdint>
#include <optional>
#include <vector>

#include "strongsolver/AssignmentBound.h"
#include "strongsolver/Level.h"
#include "strongsolver/Marks.h"
#include "strongsolver/OpenCells.h"
#include "strongsolver/Position.h"
#include "strongsolver/PullDeadlocks.h"
#include "strongsolver/PullFreeze.h"
#include "strongsolver/Record.h"
#include "strongsolver/SearchTask.h"
#include "strongsolver/StartGates.h"
#include "strongsolver/StateStore.h"

namespace hm::strong {

class PullSearch : public SearchTask {
public:
    // With `featureCells` the open positions are taken in turn from feature cells (see
    // OpenCells), boxes off their start squares counting as misplaced, and a box in a
    // doorway kept apart: pulled boxes left in the passages between rooms are what
    // keeps a backward search from reaching the start (in the forward search by cells
    // the same feature lost levels; bench/README.md). So is a box on a start square that
    // gates others still empty (StartGates).
    //
    // Without feature cells it also learns the deadlocks of bunched boxes (PullDeadlocks).
    // By cells they cost more than they give: there the bunch tests take about a third
    // more time a stored position, and at equal time the search by cells solved fewer
    // levels with them (bench/README.md).
    PullSearch(const Level& level, RunControl& control, Budget& budget, bool featureCells = false);

    int Begin() override;
    // Ends with 12 once every position is tried: the backward search leaves deciding
    // that a level has no solution to the forward one.
    int Step(int64_t expansions) override;
    std::vector<const uint16_t*> Path() const override;
    const StateStore& Store() const override { return store_; }

private:
    int Expand(uint32_t index);  // 0 solved, -1 go on
    int TunnelEnd(Square from, Square to, int d) const;

    const Level& level_;
    RunControl& control_;
    StateStore store_;
    OpenCells open_;
    uint32_t solved_ = StateStore::NONE;
    int64_t expanded_ = 0;

    // Fewest pulls from each square to each start square (start-major). A box on a square
    // no start box can be pushed to (Level::unreached) has no pull path to any start.
    std::vector<uint16_t> startDistance_;
    std::vector<uint8_t> startSquare_;
    StartGates gates_;
    PullFreeze freeze_;
    std::optional<PullDeadlocks> deadlocks_;  // none by feature cells

    Position pos_;
    Marks reach_;
    ChildRecord child_;
    // The pulls of one expansion, worked out before any is looked up in the tables so
    // that the lookups' memory can be fetched together.
    struct Pull {
        int box;  // its index in the record
        Square to;
        int pulls;
        Square man;
        bool manInStart;
        bool keepsAreas;  // the floor areas are the parent's (no flood was needed)
        uint64_t hash;
    };
    std::vector<Pull> pulls_;
    // Searching by cells, per pull whose man's area took a flood: that area as row masks
    // (level.height words a pull), so that counting the child's floor areas need not
    // flood it again.
    std::vector<uint64_t> manRows_;
    AssignmentBound bound_;
};

}  // namespace hm::strong
