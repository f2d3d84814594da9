#pragma once
// The feature-space search: every position is projected onto its features (packing,
// connectivity, room connectivity, out of plan; see Features.h), and each distinct
// feature vector is a cell. A move takes one box to any square it can be pushed to, the
// other boxes standing, as one step. For each feature an advisor picks, among a
// position's moves, the one that improves that feature most: the packing advisor the
// move that fills the next goal of an area's packing order (the box that gets there with
// the fewest pushes), the connectivity advisor the one that joins the most floor areas,
// the room advisor the one that frees the most links between rooms, the plan advisor the
// one that takes the most boxes out of the packing's way; and the explorer the one that
// gives the man the most room. Goal rooms follow their packing order: only the move onto
// an area's next goal raises packing, and a box that comes in out of turn, or parks
// beside an empty goal of the room, counts as out of plan.
//
// The search works move by move. When a move reaches a position, the position's moves are
// generated and tested at once (the deadlock tests, the bound and the features of every
// child), so that the advisors can weigh them: an advised move weighs nothing, any other
// one. The children found new are stored then, so that a position is tested once, from
// the first parent that reaches it. A move belongs to the cell of the position it leaves, and its
// weight is that position's weight (the unadvised moves along its path) plus its own.
// The search visits the cells that still have moves in turn and performs in each the one
// move of least weight (fewest pushes still needed, by the assignment bound of the
// position it reaches, among equals); a move whose position is known by then is used up
// and the next one taken (with the children stored at once no move finds its position
// known). So a chain of advised moves reaches a better cell at once, and
// no effort goes into storing positions that no visit ever takes up.
//
// A stored position keeps its advised moves and its other moves, each sorted by bound, in
// an arena, with a cursor over each; a cell's heap holds one entry per position and kind
// of move, at the weight and bound of its next move. The arena's blocks, the positions'
// cursors, a new cell and a cell's heap growing (by doubling) are the only allocations
// of a visit once the scratch vectors have grown, all counted in the budget.
//
// Pruned as in the other forward searches: moves onto dead squares, moves that freeze
// boxes off their goals or shut goals off, positions without an assignment of boxes to
// goals of their own, positions the corral test proves dead; where a PI-corral exists
// (PiCorral.h) only the single pushes into it are tried.

#include <cstdint>
#include <memory>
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
    // One expansion is one cell visit; ends with 10 once every move is tried.
    int Step(int64_t expansions) override;
    std::vector<const uint16_t*> Path() const override;
    const StateStore& Store() const override { return store_; }

private:
    // One move of a position being consulted, before its moves are filed.
    struct Child {
        int box;  // index of the moved box in the parent's record
        Square from, to, man;
        int reach;  // squares of the man's area
        uint32_t pushes;
        uint64_t hash;
        int64_t bound;
        Features features;
        bool advised;
        uint32_t stored;  // its index in the store once filed
    };
    // A filed move: the stored position it reaches and that position's bound, capped.
    struct Move {
        uint32_t stored;
        uint16_t bound;
    };
    // The filed moves of a stored position: moves[0, advised) the advised ones,
    // moves[advised, total) the others; next[0] and next[1] the next of each to perform.
    struct Filed {
        Move* moves = nullptr;
        uint32_t advised = 0, total = 0;
        uint32_t next[2] = {0, 0};
    };
    // The unexplored moves of one cell: a heap of (weight, bound, newest position, kind)
    // entries packed in 64 bits, least first.
    struct Cell {
        std::vector<uint64_t> heap;
    };

    // Generates and tests the moves of stored position `index`, lets the advisors weigh
    // them and files them in the position's cell. 0 when a move reaches a solved position
    // (stored at once), otherwise -1.
    int Consult(uint32_t index);
    // Performs the least move of cell k, and further ones while they reach known
    // positions: 0 solved, -1 to go on.
    int Visit(size_t k);
    // The moves of box i from `from` into destinations_: every square it can be pushed to,
    // or with a PI-corral `corral` only its single pushes into that corral.
    void MovesOf(Square from, uint32_t corral);
    void CountScratch();
    bool FreezeDead(Square pushed);
    // Marks the advisors' moves among children_ (each advisor one move at most), the
    // consulted position having features `parent` and a man's area of `reach` squares.
    void Advise(const Features& parent, int reach);
    // Stores `record`, reached from position `parent` by a move of `pushes` pushes.
    uint32_t StoreChild(uint32_t parent, const uint16_t* record, uint64_t hash, uint32_t pushes,
                        bool advised);
    // Room for n moves in the arena.
    Move* FileRoom(uint32_t n);
    Filed& FiledOf(uint32_t index);
    size_t CellIndex(uint32_t cellKey);
    // Files the entry of position `index`'s moves of kind `kind` (0 advised, 1 others)
    // in cell k, at the position's weight `weight` and the bound of its next move.
    void Push(size_t k, uint32_t index, uint32_t kind, uint32_t weight);
    bool Take(size_t& k);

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
    std::vector<Filed> filed_;                       // by stored position
    std::vector<std::unique_ptr<Move[]>> arena_;     // blocks of filed moves
    Move* arenaNext_ = nullptr;
    size_t arenaLeft_ = 0;
    size_t cursor_ = 0;
    int64_t open_ = 0;         // heap entries in all cells
    size_t heapBytes_ = 0;     // counted in the budget
    size_t scratchBytes_ = 0;  // of it, the consultation buffers'
};

}  // namespace hm::strong
