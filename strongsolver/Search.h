#pragma once
// The forward best-first search of the strong solver over positions after each push;
// each forward strategy (Strategies.h) is this search with its own SearchPlan. It
// stores every position once (man reduced to the smallest square of his area), takes
// the open position of lowest priority (newest first among equals) and pushes every box
// the man can reach in every free direction (a box on a goal area's entrance straight to
// the area's next goal, see GoalMacro; searching by cells, also any box that can be
// pushed all the way to such a goal, see PackingAdvisor), dropping pushes onto dead
// squares, pushes that freeze boxes off their goals or shut empty goals off behind
// frozen boxes, positions whose boxes cannot all be assigned goals of their own,
// positions the corral test proves dead, and the pushes a PI-corral makes pointless. A
// search with box moves takes each box instead to every square it can be pushed to, each
// as one move (single pushes where a PI-corral limits the pushes), and may keep to the
// goal areas' fill orders.

#include <cstdint>
#include <vector>

#include "strongsolver/AssignmentBound.h"
#include "strongsolver/CorralDeadlock.h"
#include "strongsolver/Freeze.h"
#include "strongsolver/GoalMacro.h"
#include "strongsolver/Level.h"
#include "strongsolver/Marks.h"
#include "strongsolver/OpenCells.h"
#include "strongsolver/PackingAdvisor.h"
#include "strongsolver/PackingLane.h"
#include "strongsolver/PiCorral.h"
#include "strongsolver/Position.h"
#include "strongsolver/Record.h"
#include "strongsolver/SealedFreeze.h"
#include "strongsolver/SearchTask.h"
#include "strongsolver/ShutGoals.h"
#include "strongsolver/StateStore.h"

namespace hm::strong {

// What a forward search is made of: its features (the cells its open positions are
// sorted into), its ordering within a cell, its moves and its advisors (the moves it
// takes as costing nothing). The strategies (Strategies.h) each name one.
struct SearchPlan {
    // Features: without cells one list, best-first by the least total push distance of
    // an assignment of boxes to goals, newest first among equals. With cells, the open
    // positions are taken in turn from cells of boxes misplaced and floor areas
    // (OpenCells), in each the one reached with the fewest unadvised moves first.
    bool featureCells = false;
    // By cells: a box on a goal past the first empty goal of its area's fill order counts
    // as misplaced, so a room packed out of order is no progress.
    bool orderedPacking = false;
    // Moves: a move takes one box to any square it can be pushed to with the others
    // standing (single pushes where a PI-corral limits the pushes), instead of a single
    // push along tunnels.
    bool boxMoves = false;
    // With box moves: a goal area with a fill order takes a box only onto its next goal
    // (or, with packingLane, its spare goal: one out of turn in no earlier step's way)
    // while any box can be pushed there. Positions are left out, so a search that runs
    // out of them gives no verdict (12, not 10).
    bool fillOrder = false;
    // Advisor, single pushes: a box on a goal area's entrance goes to its next goal.
    bool goalMacros = true;
    // Advisor, by cells with goal macros: a box that can be pushed all the way to a goal
    // area's next goal goes there in one move (PackingAdvisor).
    bool packingAdvisor = false;
    // Advisor, box moves: a move that gives the man more room (the explorer). With box
    // moves a move onto a goal from off the goals, or onto its area's next goal from
    // outside the area, is always advised.
    bool explorer = false;
    // Advisor, by cells (the box-move search in fill order asks it): a move that takes a
    // box out of the way of a goal area's next packing step (PackingLane) is advised, and
    // one that parks a box there costs two unadvised moves.
    bool packingLane = false;
};

// The forward search all forward strategies share: move generation, pruning, storing
// and answer building. Its parts are the steps of one expansion.
class Search : public SearchTask {
public:
    Search(const Level& level, const SearchPlan& plan, RunControl& control, Budget& budget);
    ~Search() override;

    int Begin() override;
    // Ends with 10 once every position is tried; following fill orders, with 12.
    int Step(int64_t expansions) override;
    std::vector<const uint16_t*> Path() const override;
    const StateStore& Store() const override { return store_; }

private:
    Square TunnelEnd(Square from, Square to, int d) const;
    // The freeze tests in two parts: the plain test of the pushed box off its goal, cheap,
    // then the rest (its frozen group shutting goals off, the sealed-area test), which
    // reads the plain test's group and so must follow it.
    bool FrozenOffGoal(Square pushed);
    bool FreezeDeadRest(Square pushed, Square man);
    // What one expansion knows of the position it expands.
    struct Expansion {
        uint32_t index;
        RecordView record;
        StateHeader parent;
        uint64_t boxHash = 0;  // the parent's hash without the man
        int offGoal = 0;
        int connectivity = 0;  // the parent's floor areas, as OpenCells counts them
        uint32_t corral = 0;   // the PI-corral whose pushes alone are tried, or 0
        int reachSize = 0;     // the man's area, for the explorer
        int outOfPlan = 0;     // the parent's boxes in the way of the packing lanes
        bool solved = false;
    };
    int Expand(uint32_t index);  // 0 solved, -1 go on
    // Move generation, one kind of move each; each sets x.solved on a solved child.
    bool GoalMacroMoves(Expansion& x);
    bool MacroMove(Expansion& x, int i, Square from, int area, Square first);
    void PackingAdvice(Expansion& x);
    void BoxMoves(Expansion& x);
    bool BoxMove(Expansion& x, int i, const BoxPath::Destination& m, bool verdict);
    void SinglePushes(Expansion& x);
    void PackChild(Expansion& x, int i, Square from, Square target);
    // The pushes from `from` in direction d the search tries: the man can get behind the
    // box, the square ahead is free and live, and a PI-corral, if any, is pushed into.
    bool Allowed(const Expansion& x, Square from, int d) const {
        return piCorral_.Pushable(pos_, reach_, from, d, x.corral);
    }
    // A child: its man area, then storing, pruning and opening it. The man stands on
    // `manSquare`, behind the box pushed last. `live`, when given, is set to whether the
    // push leaves every box that can no longer move as FreezeDead allows.
    bool AddChild(const Expansion& x, int i, Square from, Square to, Square manSquare,
                  uint32_t pushes, bool packed = false, bool* live = nullptr);
    // `manRows`: the man's area as row masks when a flood found it, else null.
    template <class InManArea>
    bool StoreChild(const Expansion& x, int i, Square from, Square to, Square manSquare, Square man,
                    InManArea inManArea, uint32_t pushes, bool packed, bool keepsAreas,
                    const uint64_t* manRows, bool* live);
    void Defer(uint32_t index);
    // The boxes the position in pos_ has off its goals, and with orderedPacking also those
    // on a goal area's goals past the first empty goal of its fill order.
    int Misplaced(int offGoal) const;
    bool ReopenDeferred();

    const Level& level_;
    RunControl& control_;
    Budget& budget_;
    StateStore store_;
    uint32_t solved_ = StateStore::NONE;
    int64_t expanded_ = 0;

    // Scratch, sized once per run.
    Position pos_;
    Marks reach_;
    PiCorral piCorral_;
    ChildRecord child_;
    Freeze freeze_;
    SealedFreeze sealed_;
    ShutGoals shutGoals_;
    CorralDeadlock corralTest_;
    AssignmentBound bound_;
    OpenCells open_;
    GoalMacro macro_;
    bool macros_;
    std::vector<uint8_t> macroTaken_;  // per box: its goal macro was taken
    std::vector<int> macroSquares_;
    std::vector<uint32_t> deferred_;  // expanded positions whose macros left pushes untried
    const bool advise_;               // the packing advisor is asked (searches by cells)
    PackingAdvisor advisor_;
    const bool boxMoves_;
    const bool explorer_;
    const bool fillOrder_;
    const bool orderedPacking_;
    BoxPath boxMover_;
    PackingLane lane_;
    const bool lanes_;  // the packing lanes are asked (plan.packingLane, by cells)
    std::vector<BoxPath::Destination> destinations_;
    std::vector<Square> targets_;  // per goal area: its next goal in the expanded position
    // per goal area: the first empty goal after the next one that stands in no earlier
    // empty goal's lane, which the box moves in fill order may fill as well
    std::vector<Square> spares_;
    // per goal area: some box can be pushed to its next goal or its spare one
    std::vector<uint8_t> targetHit_;
    struct HeldMove {
        int box;
        BoxPath::Destination move;
    };
    std::vector<HeldMove> held_;  // moves onto a goal out of its area's fill order
};

}  // namespace hm::strong
