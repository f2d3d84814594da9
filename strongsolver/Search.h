#pragma once
// One best-first search of the strong solver over positions after each push. A search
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
#include "strongsolver/Position.h"
#include "strongsolver/SealedFreeze.h"
#include "strongsolver/SearchTask.h"
#include "strongsolver/ShutGoals.h"
#include "strongsolver/StateStore.h"

namespace hm::strong {

// How a search orders its open positions: by the least total push distance of an
// assignment of boxes to goals (greedy), newest first among equals; or by feature cells,
// in each the position reached with the fewest moves no advisor suggested first.
struct SearchPlan {
    bool featureCells = false;  // taken in turn from feature cells, advised first (OpenCells)
    bool goalMacros = true;     // boxes on a goal area's entrance go to its next goal
    // A move takes one box to any square it can be pushed to with the others standing
    // (by cells, a move onto a goal or one giving the man more room advised), instead of
    // a single push with goal macros.
    bool boxMoves = false;
    // With box moves: a goal area with a fill order takes a box only onto its next goal
    // while any box can be pushed there. Positions are left out, so a search that runs
    // out of them gives no verdict (12, not 10).
    bool fillOrder = false;
    // By cells: a box on a goal past the first empty goal of its area's fill order counts
    // as not yet where it must go, so a room packed out of order is no progress.
    bool orderedPacking = false;
};

class Search final : public SearchTask {
public:
    Search(const Level& level, const SearchPlan& plan, RunControl& control, Budget& budget);
    ~Search() override;

    int Begin() override;
    // Ends with 10 once every position is tried; following fill orders, with 12.
    int Step(int64_t expansions) override;
    std::vector<const uint16_t*> Path() const override;
    const StateStore& Store() const override { return store_; }

private:
    // Picks the corral whose pushes alone need to be tried (see Search.cpp); returns its
    // mark in corralOf_, or 0 when no corral qualifies.
    uint32_t FindPiCorral();
    int TunnelEnd(int from, int to, int d) const;
    bool FreezeDead(int pushed, int man);
    int Expand(uint32_t index);  // 0 solved, -1 go on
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
    std::vector<uint32_t> corralOf_;   // corral mark of each square the last scan flooded
    std::vector<uint32_t> barrierOf_;  // corral mark of each box on a corral's edge
    std::vector<uint16_t> child_;
    std::vector<int> boxList_;
    uint32_t corralStamp_ = 0;
    uint32_t chosenBarrier_ = 0;  // barrier mark of the corral FindPiCorral chose
    std::vector<int> barrier_, bestBarrier_;
    std::vector<int> stack_;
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
    const bool fillOrder_;
    const bool orderedPacking_;
    BoxPath boxMover_;
    std::vector<BoxPath::Destination> destinations_;
    std::vector<int> targets_;        // per goal area: its next goal in the expanded position
    std::vector<uint8_t> targetHit_;  // per goal area: some box can be pushed to its next goal
    struct HeldMove {
        int box;
        BoxPath::Destination move;
    };
    std::vector<HeldMove> held_;  // moves onto a goal out of its area's fill order
};

}  // namespace hm::strong
