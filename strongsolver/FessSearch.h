#pragma once
// The feature-space search: every position is projected onto its features (packing,
// connectivity, room connectivity, out of plan; see Features.h), and each distinct
// feature vector is a cell. The search visits the non-empty cells in turn and expands in
// each the open position of least weight: the number of moves along its path that no
// advisor proposed (fewest pushes still needed, by the assignment bound, among equals).
// A move takes one box to any square it can be pushed to, the other boxes standing, as
// one step. For each feature an advisor picks, among a position's moves, the one that
// improves that feature most: the packing advisor the move that fills the next goal of
// an area's packing order (the box that gets there with the fewest pushes), the
// connectivity advisor the one that joins the most floor areas, the room advisor the one
// that frees the most links between rooms, the plan advisor the one that takes the most
// boxes out of the packing's way; and the explorer the one that gives the man the most
// room. Advised moves weigh nothing, so a chain of them reaches a better cell at once.
// Goal rooms follow their packing order: a box onto a goal raises packing unless it stands
// in the way in of an earlier empty goal, and such a box, or one parked beside an empty
// goal of the room, counts as out of plan; the packing advisor still aims at each area's
// next goal.
//
// The cells are kept in a table by feature vector; a new cell and a cell's heap growing
// (by doubling, counted in the budget) are the only allocations of an expansion once the
// scratch vectors have grown.
//
// Pruned as in the other forward searches: moves onto dead squares, moves that freeze
// boxes off their goals or shut goals off, positions without an assignment of boxes to
// goals of their own, positions the corral test proves dead; where a PI-corral exists
// (PiCorral.h) only the single pushes into it are tried.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "strongsolver/AssignmentBound.h"
#include "strongsolver/BoxPath.h"
#include "strongsolver/CorralDeadlock.h"
#include "strongsolver/Features.h"
#include "strongsolver/Freeze.h"
#include "strongsolver/Level.h"
#include "strongsolver/Marks.h"
#include "strongsolver/PackingOrder.h"
#include "strongsolver/PiCorral.h"
#include "strongsolver/Position.h"
#include "strongsolver/Record.h"
#include "strongsolver/Rooms.h"
#include "strongsolver/SearchTask.h"
#include "strongsolver/ShutGoals.h"
#include "strongsolver/StateStore.h"

namespace hm::strong {

class FessSearch final : public SearchTask {
public:
    FessSearch(const Level& level, RunControl& control, Budget& budget);
    ~FessSearch() override;

    int Begin() override;
    // Ends with 10 once every position is tried.
    int Step(int64_t expansions) override;
    std::vector<const uint16_t*> Path() const override;
    const StateStore& Store() const override { return store_; }

private:
    // One move of a position being expanded, before it is stored.
    struct Child {
        int box;  // index of the moved box in the parent's record
        Square from, to, man;
        int reach;  // squares of the man's area
        uint32_t pushes;
        uint64_t hash;
        int64_t bound;
        Features features;
        bool advised;
    };
    // The open positions of one cell: a heap of (priority << 32 | ~index), least first.
    struct Cell {
        std::vector<uint64_t> heap;
    };

    int Expand(uint32_t index);
    // The moves of box i from `from` into destinations_: every square it can be pushed to,
    // or with a PI-corral `corral` only its single pushes into that corral.
    void MovesOf(Square from, uint32_t corral);
    void CountScratch();
    bool FreezeDead(Square pushed);
    // Marks the advisors' moves among children_ (each advisor one move at most), the
    // expanded position having features `parent` and a man's area of `reach` squares.
    void Advise(const Features& parent, int reach);
    void Open(uint32_t index, uint32_t weight, int64_t bound, uint32_t cellKey);
    bool Take(uint32_t& index);

    const Level& level_;
    RunControl& control_;
    Budget& budget_;
    StateStore store_;
    PackingOrder packing_;
    Rooms rooms_;
    FeatureMeter meter_;
    uint32_t solved_ = StateStore::NONE;
    int64_t expanded_ = 0;

    Position pos_;
    Marks reach_;
    PiCorral piCorral_;
    Freeze freeze_;
    ShutGoals shutGoals_;
    CorralDeadlock corralTest_;
    AssignmentBound bound_;
    BoxPath mover_;
    ChildRecord scratch_;  // a child record being built
    std::vector<BoxPath::Destination> destinations_;
    std::vector<Child> children_;
    std::vector<uint16_t> childRecords_;  // the children's records, one after the other

    std::vector<Cell> cells_;
    std::unordered_map<uint32_t, uint32_t> cellOf_;  // feature cell -> index in cells_
    size_t cursor_ = 0;
    int64_t open_ = 0;
    size_t heapBytes_ = 0;     // counted in the budget
    size_t scratchBytes_ = 0;  // of it, the expansion buffers'
};

}  // namespace hm::strong
