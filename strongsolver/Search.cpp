#include "strongsolver/Search.h"

#include <algorithm>

#include "solver4/ResultCodes.h"

namespace hm::strong {

Search::Search(const Level& level, const SearchPlan& plan, RunControl& control, Budget& budget)
    : level_(level),
      control_(control),
      budget_(budget),
      store_(level.boxCount, budget),
      pos_(level),
      reach_(level.squares),
      corralOf_(level.squares, 0),
      barrierOf_(level.squares, 0),
      child_(level.boxCount + 1),
      boxList_(level.boxCount),
      freeze_(level),
      sealed_(level),
      shutGoals_(level),
      corralTest_(level, budget),
      bound_(level.goalDistance.data(), Level::NO_PATH, level.squares, level.boxCount),
      open_(level, plan.featureCells),
      macro_(level, &control),
      macros_(plan.goalMacros && !plan.boxMoves && macro_.Any()),
      macroTaken_(level.boxCount, 0),
      advise_(plan.featureCells && plan.goalMacros && !plan.boxMoves && macro_.Any()),
      advisor_(level),
      boxMoves_(plan.boxMoves),
      fillOrder_(plan.boxMoves && plan.fillOrder),
      orderedPacking_(plan.featureCells && plan.orderedPacking),
      boxMover_(level),
      targets_(macro_.Orders().size(), -1),
      targetHit_(macro_.Orders().size(), 0) {
    stack_.reserve(level.squares);
    barrier_.reserve(level.boxCount);
    bestBarrier_.reserve(level.boxCount);
    if (boxMoves_) destinations_.reserve(static_cast<size_t>(level.squares) * DIRS);
    if (fillOrder_) held_.reserve(static_cast<size_t>(level.boxCount) * level.goals.size());
}

Search::~Search() {
    budget_.Give(deferred_.capacity() * sizeof(uint32_t));
}

// A corral is a part of the floor the man cannot reach, with the boxes on its edge (its
// barrier). When every push the barrier boxes allow goes into the corral and the man can
// make each of them now, and the corral still holds work (a goal to fill or a barrier box
// off its goal), the level cannot be solved without first pushing into it: the other
// pushes of this position only postpone that and need not be tried. Of several such
// corrals the one with the fewest pushes is taken.
uint32_t Search::FindPiCorral() {
    uint32_t best = 0;
    int bestPushes = 0;
    const uint32_t reached = reach_.stamp;
    if (corralStamp_ > 0xFFFF0000u) {
        std::fill(corralOf_.begin(), corralOf_.end(), 0);
        std::fill(barrierOf_.begin(), barrierOf_.end(), 0);
        corralStamp_ = 0;
    }
    const uint32_t first = corralStamp_ + 1;
    for (int i = 0; i < level_.boxCount; ++i) {
        const int box = boxList_[i];
        for (int d = 0; d < DIRS; ++d) {
            const int seed = box + level_.step[d];
            if (level_.wall[seed] || pos_.boxAt[seed] || reach_.at[seed] == reached) continue;
            if (corralOf_[seed] >= first) continue;  // already in a corral of this scan
            const uint32_t mark = ++corralStamp_;
            barrier_.clear();
            bool work = false;
            stack_.clear();
            stack_.push_back(seed);
            corralOf_[seed] = mark;
            while (!stack_.empty()) {
                const int s = stack_.back();
                stack_.pop_back();
                work = work || level_.goal[s];
                for (int e = 0; e < DIRS; ++e) {
                    const int n = s + level_.step[e];
                    if (level_.wall[n]) continue;
                    if (pos_.boxAt[n]) {
                        if (barrierOf_[n] != mark) {
                            barrierOf_[n] = mark;
                            barrier_.push_back(n);
                            work = work || !level_.goal[n];
                        }
                    } else if (corralOf_[n] != mark) {
                        corralOf_[n] = mark;
                        stack_.push_back(n);
                    }
                }
            }
            if (!work) continue;
            int pushes = 0;
            bool qualifies = true;
            for (int b : barrier_) {
                for (int e = 0; e < DIRS && qualifies; ++e) {
                    const int man = b - level_.step[e];
                    const int to = b + level_.step[e];
                    if (level_.wall[man] || corralOf_[man] == mark) continue;
                    // Only walls, dead squares and the barrier itself block for good:
                    // another box may move away before the barrier is touched.
                    if (level_.wall[to] || barrierOf_[to] == mark || level_.dead[to]) continue;
                    if (corralOf_[to] != mark || reach_.at[man] != reached)
                        qualifies = false;
                    else
                        ++pushes;
                }
                if (!qualifies) break;
            }
            if (qualifies && pushes > 0 && (best == 0 || pushes < bestPushes)) {
                best = mark;
                bestPushes = pushes;
                bestBarrier_.assign(barrier_.begin(), barrier_.end());
            }
        }
    }
    // A box may border several corrals, so the barrier marks of the scan are redone for
    // the chosen one alone.
    if (best != 0) {
        chosenBarrier_ = ++corralStamp_;
        for (int b : bestBarrier_) barrierOf_[b] = chosenBarrier_;
    }
    return best;
}

// A box pushed along a one-wide tunnel, the man in the tunnel behind it, can do nothing
// but go on or block the tunnel; parking it deeper in blocks no more and leaves the man
// more room, so it goes on while the square ahead is tunnel too, free, and not dead,
// stopping on a goal. Returns the square where the box stops.
int Search::TunnelEnd(int from, int to, int d) const {
    auto tunnel = [&](int s) { return level_.Tunnel(s, d); };
    if (!tunnel(from)) return to;
    while (tunnel(to) && !level_.goal[to]) {
        const int next = to + level_.step[d];
        if (level_.wall[next] || pos_.boxAt[next] || level_.dead[next] || !tunnel(next)) break;
        to = next;
    }
    return to;
}

// A box that can never move again, by the plain freeze test or round squares sealed off
// from the man: dead off its goal, and on its goal dead when it and the boxes frozen with
// it shut an empty goal off from every movable box.
bool Search::FreezeDead(int pushed, int man) {
    const uint8_t* boxAt = pos_.boxAt.data();
    if (freeze_.FrozenOffGoal(boxAt, pushed)) return true;
    if (!freeze_.Group().empty() && shutGoals_.Dead(boxAt, freeze_.Group())) return true;
    if (sealed_.FrozenOffGoal(boxAt, pushed, man)) return true;
    return !sealed_.Group().empty() && shutGoals_.Dead(boxAt, sealed_.Group());
}

int Search::Misplaced(int offGoal) const {
    if (!orderedPacking_) return offGoal;
    int misplaced = offGoal;
    for (const std::vector<int>& order : macro_.Orders()) {
        size_t k = 0;
        while (k < order.size() && pos_.boxAt[order[k]]) ++k;
        for (; k < order.size(); ++k) misplaced += pos_.boxAt[order[k]];
    }
    return misplaced;
}

int Search::Expand(uint32_t index) {
    const uint16_t* record = store_.Record(index);
    const StateHeader parent = store_.Header(index);
    const int boxes = level_.boxCount;
    pos_.Load(record);
    // The man's area of this position stays marked while its pushes are tried; each
    // child's area is flooded into the other marks.
    pos_.FloodReach(record[0], reach_);
    const int reachSize = boxMoves_ ? pos_.ReachSize() : 0;  // for the explorer
    for (int i = 0; i < boxes; ++i) boxList_[i] = record[i + 1];
    const uint32_t corral = FindPiCorral();
    const uint64_t boxHash = parent.hash ^ level_.manKey[record[0]];
    int offGoal = 0;
    for (int i = 1; i <= boxes; ++i) offGoal += level_.goal[record[i]] ? 0 : 1;
    // The assignment of boxes to goals bounds the pushes still needed; none at all
    // means some boxes compete for too few goals and the position is dead.
    if (!bound_.Solve(record)) {
        pos_.Clear(record);
        return -1;
    }
    // A child in a cell of fewer floor areas than this position's joined areas.
    const int connectivity = OpenCells::Connectivity(open_.Cell(offGoal, pos_));
    // Stores the child now in pos_.boxAt: box i + 1 of the record moved from `from` to `to`
    // in `pushes` pushes, `man2` the smallest square of the man's area, `inManArea(s)`
    // telling whether square s is in that area, `packed` for an advised move (a goal
    // macro's, the packing advisor's, the explorer's). Opens it unless it was known or is
    // dead; true when it is solved.
    auto storeChild = [&](int i, int from, int to, int man2, auto inManArea, uint32_t pushes,
                          bool packed, bool keepsAreas) {
        MovedRecord(record, boxes, i, to, child_.data());
        child_[0] = static_cast<uint16_t>(man2);
        const uint64_t hash =
            boxHash ^ level_.boxKey[from] ^ level_.boxKey[to] ^ level_.manKey[man2];
        bool added = false;
        const uint32_t c = store_.Insert(child_.data(), hash, added);
        if (!added) return false;
        control_.states.fetch_add(1, std::memory_order_relaxed);
        StateHeader& h = store_.Header(c);
        h.parent = index;
        h.pushes = parent.pushes + pushes;
        if (Meets(child_.data(), hash)) {
            solved_ = c;
            return true;
        }
        const int childOff = offGoal - (level_.goal[from] ? 0 : 1) + (level_.goal[to] ? 0 : 1);
        if (childOff == 0 && (control_.endMan < 0 || inManArea(control_.endMan))) {
            solved_ = c;
            return true;
        }
        if (corralTest_.Dead(child_.data() + 1, pos_.boxAt.data(),
                             CorralDeadlock::ReachedSides(level_, to, inManArea), man2, to))
            return false;
        const int64_t childDistance = bound_.ChildBound(i, to);
        if (childDistance >= Assignment::UNREACHABLE) return false;  // no assignment left
        // Unsolved, or solved with the man shut off from his end square: the search
        // goes on from here.
        const int cell = open_.Cell(Misplaced(childOff), pos_, keepsAreas ? connectivity : -1);
        if (!open_.Cells()) {
            open_.Push(store_, c, childDistance, cell);
            return false;
        }
        const bool advised = packed || OpenCells::Connectivity(cell) < connectivity;
        h.unadvised = parent.unadvised + (advised ? 0 : 1);
        open_.Push(store_, c, OpenCells::AdvisedPriority(h.unadvised, childDistance), cell);
        return false;
    };
    // The child's man area: after a single push mostly the parent's with `from` in and
    // `to` out (the parent's marks changed for the while), else a flood of its own. A
    // box move that gives the man more room is advised (the explorer: the moves that
    // clear the man's way before any box can reach a goal; measured at 10 s, the free
    // box-move search alone solves xsokoban-odd 039 in 7.5 s and 047 in 3.0 s, which no
    // search solved before).
    auto addChild = [&](int i, int from, int to, int manSquare, uint32_t pushes,
                        bool packed = false) {
        // A box pushed onto a square of the man's area that neither cuts it nor joins it
        // to other floor leaves the floor areas as they were.
        const bool inArea = reach_.Marked(to);
        const int moved = pushes == 1 ? pos_.MovedReach(reach_, record[0], from, to) : -1;
        if (moved < 0) {
            const int man2 = pos_.FloodArea(manSquare);
            const bool explores = boxMoves_ && pos_.ReachSize() > reachSize;
            return storeChild(
                i, from, to, man2, [&](int s) { return pos_.InFlood(s); }, pushes,
                packed || explores, false);
        }
        const bool solved = storeChild(
            i, from, to, moved, [&](int s) { return reach_.Marked(s); }, pushes, packed, inArea);
        pos_.UndoMovedReach(reach_, from, to);
        return solved;
    };
    // The pushes of box i + 1 of the record from `from` in direction d the search tries.
    auto allowed = [&](int from, int d) {
        const int first = from + level_.step[d];
        if (reach_.at[from - level_.step[d]] != reach_.stamp) return false;
        if (level_.wall[first] || pos_.boxAt[first] || level_.dead[first]) return false;
        return corral == 0 || (barrierOf_[from] == chosenBarrier_ && corralOf_[first] == corral);
    };
    bool solved = false;
    // Box i + 1 of the record taken from `from` to `target` along the pushes in
    // macroSquares_: a packing move.
    auto packChild = [&](int i, int from, int target) {
        const size_t pushes = macroSquares_.size();
        const int behind = pushes >= 2 ? macroSquares_[pushes - 2] : from;
        pos_.MoveBox(from, target);
        if (!FreezeDead(target, behind))
            solved = addChild(i, from, target, behind, static_cast<uint32_t>(pushes), true);
        pos_.MoveBox(target, from);
    };
    // A box on a goal area's entrance goes straight to the area's next goal when it can
    // (the goal macro); its single pushes into the area are then left for later, should
    // the open positions run out (see Step).
    auto macroChild = [&](int i, int from, int area, int first) {
        const int target = macro_.Target(area, pos_.boxAt.data());
        if (target < 0 || target == first) return false;
        if (!macro_.Path(pos_.boxAt.data(), record[0], from, target, macroSquares_)) return false;
        packChild(i, from, target);
        return true;
    };
    bool deferred = false;
    std::fill(macroTaken_.begin(), macroTaken_.end(), 0);
    for (int i = 0; i < boxes && macros_ && !solved; ++i) {
        const int from = record[i + 1];
        const int area = macro_.EntranceOf(from);
        for (int d = 0; d < DIRS && area >= 0; ++d) {
            const int first = from + level_.step[d];
            if (!allowed(from, d) || !macro_.InArea(area, first)) continue;
            macroTaken_[i] = macroChild(i, from, area, first);
            deferred = deferred || macroTaken_[i];
            break;
        }
    }
    // The packing advisor: a box that can be pushed all the way to an area's next goal
    // goes there in one move besides its single pushes.
    const int areas = advise_ ? static_cast<int>(macro_.Orders().size()) : 0;
    for (int area = 0; area < areas && !solved; ++area) {
        const int target = macro_.Target(area, pos_.boxAt.data());
        if (target < 0) continue;
        for (int from : advisor_.Candidates(macro_, area, target, pos_.boxAt.data())) {
            const int i =
                static_cast<int>(std::find(record + 1, record + 1 + boxes, from) - (record + 1));
            if (macroTaken_[i] ||
                !advisor_.Path(pos_.boxAt.data(), record[0], from, target, macroSquares_))
                continue;
            packChild(i, from, target);
            if (solved) break;
        }
    }
    // Moves of one box to any square it can reach. A move that brings a box from off
    // the goals onto one is a packing move, and so is one that fills its area's next
    // goal from outside the area (measured at 10 s: advising the next goals alone,
    // xsokoban-odd 34; any goal as well, 35).
    const bool boxMoves = boxMoves_ && corral == 0;
    if (boxMoves) {
        for (size_t a = 0; a < targets_.size(); ++a)
            targets_[a] = macro_.Target(static_cast<int>(a), pos_.boxAt.data());
        std::fill(targetHit_.begin(), targetHit_.end(), 0);
        held_.clear();
    }
    // Box i + 1 of the record taken to m.to as one move (its pushes are spelled out when
    // the answer is built); false when the move freezes a box dead.
    auto boxMove = [&](int i, const BoxPath::Destination& m) {
        const int from = record[i + 1];
        const int area = macro_.AreaOf(m.to);
        const bool packed = (level_.goal[m.to] && !level_.goal[from]) ||
                            (area >= 0 && targets_[area] == m.to && !macro_.InArea(area, from));
        pos_.MoveBox(from, m.to);
        const bool live = !FreezeDead(m.to, m.behind);
        if (live)
            solved = addChild(i, from, m.to, m.behind, static_cast<uint32_t>(m.pushes), packed);
        pos_.MoveBox(m.to, from);
        return live;
    };
    if (boxMoves) boxMover_.Hold(record + 1, boxes);
    for (int i = 0; i < boxes && boxMoves && !solved; ++i) {
        boxMover_.Destinations(pos_.boxAt.data(), reach_, record[i + 1], destinations_);
        for (const BoxPath::Destination& m : destinations_) {
            const int area = macro_.AreaOf(m.to);
            if (fillOrder_ && area >= 0 && targets_[area] != m.to) {
                held_.push_back({i, m});
                continue;
            }
            if (boxMove(i, m) && area >= 0) targetHit_[area] = 1;
            if (solved) break;
        }
    }
    // Following the fill order, a goal out of turn takes a box only when no box can be
    // pushed to its area's next goal.
    for (size_t k = 0; k < held_.size() && boxMoves && !solved; ++k)
        if (!targetHit_[macro_.AreaOf(held_[k].move.to)]) boxMove(held_[k].box, held_[k].move);
    if (boxMoves) boxMover_.Release();
    for (int i = 0; i < boxes && !boxMoves && !solved; ++i) {
        const int from = record[i + 1];
        for (int d = 0; d < DIRS && !solved; ++d) {
            if (!allowed(from, d)) continue;
            const int first = from + level_.step[d];
            if (macroTaken_[i] && macro_.InArea(macro_.EntranceOf(from), first)) continue;
            const int to = TunnelEnd(from, first, d);
            const uint32_t pushes = static_cast<uint32_t>((to - from) / level_.step[d]);
            pos_.MoveBox(from, to);
            if (!FreezeDead(to, to - level_.step[d]))
                solved = addChild(i, from, to, to - level_.step[d], pushes);
            pos_.MoveBox(to, from);
        }
    }
    pos_.Clear(record);
    if (deferred && !solved) {
        if (deferred_.size() == deferred_.capacity()) {
            const size_t more = std::max<size_t>(deferred_.capacity(), 1024);
            budget_.Take(more * sizeof(uint32_t));
            deferred_.reserve(deferred_.capacity() + more);
        }
        deferred_.push_back(index);
    }
    return solved ? RESULT_OK : -1;
}

// The open positions ran out while goal macros left some pushes untried: the macros are
// turned off and the positions that left pushes are opened again, so the search still
// tries every position before it calls a level unsolvable.
bool Search::ReopenDeferred() {
    if (deferred_.empty()) return false;
    macros_ = false;
    for (uint32_t index : deferred_) open_.Push(store_, index, 0, 0);
    deferred_.clear();
    return true;
}

int Search::Begin() {
    std::vector<uint16_t> root(level_.boxCount + 1);
    for (int i = 0; i < level_.boxCount; ++i) root[i + 1] = level_.startBoxes[i];
    pos_.Load(root.data());
    root[0] = static_cast<uint16_t>(pos_.FloodReach(level_.startMan, reach_));
    uint64_t hash = level_.manKey[root[0]];
    int offGoal = 0, distance = 0;
    for (int i = 1; i <= level_.boxCount; ++i) {
        hash ^= level_.boxKey[root[i]];
        offGoal += level_.goal[root[i]] ? 0 : 1;
        distance += level_.nearestGoal[root[i]];
    }
    const bool endReached = control_.endMan < 0 || reach_.Marked(control_.endMan);
    const int cell = open_.Cell(Misplaced(offGoal), pos_);
    pos_.Clear(root.data());
    bool added = false;
    const uint32_t start = store_.Insert(root.data(), hash, added);
    control_.states.fetch_add(1, std::memory_order_relaxed);
    if (offGoal == 0 && endReached) {
        solved_ = start;
        return RESULT_OK;
    }
    open_.Push(store_, start, distance, cell);
    return -1;
}

int Search::Step(int64_t expansions) {
    uint32_t index = 0;
    for (int64_t n = 0; n < expansions; ++n) {
        const int stop = control_.BeforeExpansion(expanded_);
        if (stop >= 0) return stop;
        if (!open_.Pop(store_, index) && (!ReopenDeferred() || !open_.Pop(store_, index)))
            return fillOrder_ ? RESULT_INTERRUPTED : RESULT_NO_SOLUTION;
        if (Expand(index) == RESULT_OK) return RESULT_OK;
    }
    return -1;
}

std::vector<const uint16_t*> Search::Path() const {
    std::vector<const uint16_t*> path;
    store_.AppendLineage(solved_, path);
    std::reverse(path.begin(), path.end());
    // Met the backward search: its lineage from the meeting position leads on to a
    // solved position (the meeting position itself is already in the path).
    if (meeting_ != StateStore::NONE) met_->AppendLineage(met_->Header(meeting_).parent, path);
    return path;
}

}  // namespace hm::strong
