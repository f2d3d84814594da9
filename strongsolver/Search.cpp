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
      piCorral_(level),
      child_(level.boxCount),
      freeze_(level),
      sealed_(level),
      shutGoals_(level),
      corralTest_(level, budget),
      bound_(level.goalDistance.data(), Level::NO_PATH, level.squares, level.boxCount, &budget),
      open_(level, plan.featureCells),
      macro_(level, &control),
      macros_(plan.goalMacros && !plan.boxMoves && macro_.Any()),
      macroTaken_(level.boxCount, 0),
      advise_(plan.featureCells && plan.packingAdvisor && plan.goalMacros && !plan.boxMoves &&
              macro_.Any()),
      advisor_(level),
      boxMoves_(plan.boxMoves),
      explorer_(plan.boxMoves && plan.explorer),
      fillOrder_(plan.boxMoves && plan.fillOrder),
      orderedPacking_(plan.featureCells && plan.orderedPacking),
      boxMover_(level),
      lane_(level, macro_, plan.featureCells && plan.packingLane, &control),
      lanes_(plan.featureCells && plan.packingLane && lane_.Any()),
      targets_(macro_.Orders().size(), Square::None()),
      spares_(macro_.Orders().size(), Square::None()),
      targetHit_(macro_.Orders().size(), 0) {
    if (boxMoves_) destinations_.reserve(static_cast<size_t>(level.squares) * DIRS);
    if (fillOrder_) held_.reserve(static_cast<size_t>(level.boxCount) * level.goals.size());
    budget_.Take(lane_.Bytes());
}

Search::~Search() {
    budget_.Give(deferred_.capacity() * sizeof(uint32_t));
    budget_.Give(lane_.Bytes());
}

// A box pushed along a one-wide tunnel, the man in the tunnel behind it, can do nothing
// but go on or block the tunnel; parking it deeper in blocks no more and leaves the man
// more room, so it goes on while the square ahead is tunnel too, free, and not dead,
// stopping on a goal. Returns the square where the box stops.
Square Search::TunnelEnd(Square from, Square to, int d) const {
    auto tunnel = [&](Square s) { return level_.Tunnel(s, d); };
    if (!tunnel(from)) return to;
    while (tunnel(to) && !level_.Goal(to)) {
        const Square next = level_.Next(to, d);
        if (level_.Wall(next) || pos_.BoxAt(next) || level_.Dead(next) || !tunnel(next)) break;
        to = next;
    }
    return to;
}

// A box that can never move again, by the plain freeze test or round squares sealed off
// from the man: dead off its goal, and on its goal dead when it and the boxes frozen with
// it shut an empty goal off from every movable box.
bool Search::FrozenOffGoal(Square pushed) {
    return freeze_.FrozenOffGoal(pos_.boxAt.data(), pushed);
}

bool Search::FreezeDeadRest(Square pushed, Square man) {
    const uint8_t* boxAt = pos_.boxAt.data();
    if (shutGoals_.FrozenDead(false, boxAt, freeze_.Group())) return true;
    return shutGoals_.FrozenDead(sealed_.FrozenOffGoal(boxAt, pushed, man), boxAt, sealed_.Group());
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

// Expands the stored position `index`: prunes it, then generates its children move by
// move (goal macros, the packing advisor, then box moves or single pushes), each
// checked by the same pruning and stored by StoreChild.
int Search::Expand(uint32_t index) {
    Expansion x{index, RecordView(store_.Record(index)), store_.Header(index)};
    const RecordView record = x.record;
    const int boxes = level_.boxCount;
    pos_.Load(record);
    // The man's area of this position stays marked while its pushes are tried; each
    // child's area is flooded into the other marks.
    pos_.FloodReach(record.Man(), reach_);
    x.reachSize = explorer_ ? pos_.ReachSize() : 0;
    if (lanes_)
        x.outOfPlan =
            lane_.OutOfPlan(pos_.boxAt.data(), [&](Square s) { return reach_.Marked(s); });
    x.corral = piCorral_.Find(pos_, reach_, record.Boxes());
    x.boxHash = x.parent.hash ^ level_.ManKey(record.Man());
    for (int i = 0; i < boxes; ++i) x.offGoal += level_.Goal(record.Box(i)) ? 0 : 1;
    // The assignment of boxes to goals bounds the pushes still needed; none at all
    // means some boxes compete for too few goals and the position is dead.
    if (!bound_.Solve(record.Data())) {
        pos_.Clear(record);
        return -1;
    }
    x.connectivity = open_.Cell(x.offGoal, pos_, -1, false, pos_.FloodRows()).connectivity;
    std::fill(macroTaken_.begin(), macroTaken_.end(), 0);
    const bool deferred = macros_ && GoalMacroMoves(x);
    if (advise_ && !x.solved) PackingAdvice(x);
    if (boxMoves_ && x.corral == 0)
        BoxMoves(x);
    else
        SinglePushes(x);
    pos_.Clear(record);
    if (deferred && !x.solved) Defer(index);
    return x.solved ? RESULT_OK : -1;
}

// Stores the child now in pos_.boxAt: box i of the record moved from `from` to `to` in
// `pushes` pushes, `man` the smallest square of the man's area, `inManArea(s)` telling
// whether square s is in that area, `packed` for an advised move (a goal macro's, the
// packing advisor's, the explorer's). Opens it unless it was known or is dead; true when
// it is solved.
template <class InManArea>
bool Search::StoreChild(const Expansion& x, int i, Square from, Square to, Square manSquare,
                        Square man, InManArea inManArea, uint32_t pushes, bool packed,
                        bool keepsAreas, const uint64_t* manRows, bool* live) {
    child_.MoveBox(x.record, i, to);
    child_.SetMan(man);
    const uint64_t hash = x.boxHash ^ level_.BoxKey(from) ^ level_.BoxKey(to) ^ level_.ManKey(man);
    // A child stored already needs none of the costlier freeze tests: it would be dropped
    // either way, and most children of a search are met before. They are made first
    // only for a caller that needs their verdict.
    const bool known = store_.Find(child_.Data(), hash) != StateStore::NONE;
    if (known && live == nullptr) return false;
    const bool dead = FreezeDeadRest(to, manSquare);
    if (live != nullptr) *live = !dead;
    if (known || dead) return false;
    bool added = false;
    const uint32_t c = store_.Insert(child_.Data(), hash, added);
    if (!added) return false;
    control_.states.fetch_add(1, std::memory_order_relaxed);
    StateHeader& h = store_.Header(c);
    h.parent = x.index;
    h.pushes = x.parent.pushes + pushes;
    if (Meets(child_.Data(), hash)) {
        solved_ = c;
        return true;
    }
    const int childOff = x.offGoal - (level_.Goal(from) ? 0 : 1) + (level_.Goal(to) ? 0 : 1);
    if (childOff == 0 && (control_.endMan < 0 || inManArea(Square(control_.endMan)))) {
        solved_ = c;
        return true;
    }
    // Pruning: the corral test, then the assignment bound.
    if (corralTest_.DeadAround(child_.Boxes(), pos_.boxAt.data(), inManArea, man, to)) return false;
    const int64_t childDistance = bound_.ChildBound(i, to.Index());
    if (childDistance >= Assignment::UNREACHABLE) return false;  // no assignment left
    // Unsolved, or solved with the man shut off from his end square: the search goes on
    // from here, ordered by the bound alone or, by cells, advised moves first.
    const FeatureCell cell =
        open_.Cell(Misplaced(childOff), pos_, keepsAreas ? x.connectivity : -1, false, manRows);
    if (!open_.Cells()) {
        open_.Push(store_, c, childDistance, cell);
        return false;
    }
    // The packing lanes: taking a box out of the way of the next packing step is
    // progress, parking one there a step back.
    const int outOfPlan = lanes_ ? lane_.OutOfPlan(pos_.boxAt.data(), inManArea) : 0;
    const bool cleared = lanes_ && outOfPlan < x.outOfPlan;
    const bool parked = lanes_ && outOfPlan > x.outOfPlan;
    const bool advised = packed || cell.connectivity < x.connectivity || cleared;
    h.unadvised = x.parent.unadvised + (advised ? 0 : parked ? 2 : 1);
    open_.Push(store_, c, OpenCells::AdvisedPriority(h.unadvised, childDistance), cell);
    return false;
}

// The child's man area: after a single push mostly the parent's with `from` in and `to`
// out (the parent's marks changed for the while), else a flood of its own. With the
// explorer, a box move that gives the man more room is advised: the moves that clear
// the man's way before any box can reach a goal.
bool Search::AddChild(const Expansion& x, int i, Square from, Square to, Square manSquare,
                      uint32_t pushes, bool packed, bool* live) {
    // The plain freeze test drops most dead pushes for less than working out the man's
    // area costs.
    if (FrozenOffGoal(to)) {
        if (live != nullptr) *live = false;
        return false;
    }
    // A box pushed onto a square of the man's area that neither cuts it nor joins it to
    // other floor leaves the floor areas as they were.
    const bool inArea = reach_.Marked(to);
    const Square moved =
        pushes == 1 ? pos_.MovedReach(reach_, x.record.Man(), from, to) : Square::None();
    if (!moved.Valid()) {
        const Square man = pos_.FloodArea(manSquare);
        const bool explores = explorer_ && pos_.ReachSize() > x.reachSize;
        return StoreChild(
            x, i, from, to, manSquare, man, [&](Square s) { return pos_.InFlood(s); }, pushes,
            packed || explores, false, pos_.FloodRows(), live);
    }
    const bool solved = StoreChild(
        x, i, from, to, manSquare, moved, [&](Square s) { return reach_.Marked(s); }, pushes,
        packed, inArea, nullptr, live);
    pos_.UndoMovedReach(reach_, from, to);
    return solved;
}

// Box i taken from `from` to `target` along the pushes in macroSquares_: a packing move.
void Search::PackChild(Expansion& x, int i, Square from, Square target) {
    const size_t pushes = macroSquares_.size();
    const Square behind = pushes >= 2 ? Square(macroSquares_[pushes - 2]) : from;
    pos_.MoveBox(from, target);
    x.solved = AddChild(x, i, from, target, behind, static_cast<uint32_t>(pushes), true);
    pos_.MoveBox(target, from);
}

// A box on a goal area's entrance goes straight to the area's next goal when it can (the
// goal macro); its single pushes into the area are then left for later, should the open
// positions run out (see Step). True when some macro was taken.
bool Search::GoalMacroMoves(Expansion& x) {
    bool taken = false;
    for (int i = 0; i < level_.boxCount && !x.solved; ++i) {
        const Square from = x.record.Box(i);
        const int area = macro_.EntranceOf(from);
        for (int d = 0; d < DIRS && area >= 0; ++d) {
            const Square first = level_.Next(from, d);
            if (!Allowed(x, from, d) || !macro_.InArea(area, first)) continue;
            macroTaken_[i] = MacroMove(x, i, from, area, first);
            taken = taken || macroTaken_[i];
            break;
        }
    }
    return taken;
}

bool Search::MacroMove(Expansion& x, int i, Square from, int area, Square first) {
    const Square target = macro_.Target(area, pos_.boxAt.data());
    if (!target.Valid() || target == first) return false;
    if (!macro_.Path(pos_.boxAt.data(), x.record.Man(), from, target, macroSquares_,
                     x.record.Boxes(), level_.boxCount))
        return false;
    PackChild(x, i, from, target);
    return true;
}

// The packing advisor: a box that can be pushed all the way to an area's next goal goes
// there in one move besides its single pushes.
void Search::PackingAdvice(Expansion& x) {
    const uint16_t* boxes = x.record.Boxes();
    const int areas = static_cast<int>(macro_.Orders().size());
    for (int area = 0; area < areas && !x.solved; ++area) {
        const Square target = macro_.Target(area, pos_.boxAt.data());
        if (!target.Valid()) continue;
        for (Square from : advisor_.Candidates(macro_, area, target, pos_.boxAt.data())) {
            const int i =
                static_cast<int>(std::find(boxes, boxes + level_.boxCount, from.Index()) - boxes);
            if (macroTaken_[i] || !advisor_.Path(pos_.boxAt.data(), x.record.Man(), from, target,
                                                 macroSquares_, boxes, level_.boxCount))
                continue;
            PackChild(x, i, from, target);
            if (x.solved) break;
        }
    }
}

// Moves of one box to any square it can reach. A move that brings a box from off the
// goals onto one is a packing move, and so is one that fills its area's next goal from
// outside the area. Following the fill order, a goal out of turn takes a box only when
// no box can be pushed to its area's next goal, or when it is the area's spare goal (the
// first after the next one that stands on no earlier empty goal's lane, PackingLane): goals
// that can be filled in either order need not wait for each other.
void Search::BoxMoves(Expansion& x) {
    for (size_t a = 0; a < targets_.size(); ++a) {
        targets_[a] = macro_.Target(static_cast<int>(a), pos_.boxAt.data());
        spares_[a] = lanes_ && fillOrder_ ? lane_.Spare(static_cast<int>(a), pos_.boxAt.data())
                                          : Square::None();
    }
    std::fill(targetHit_.begin(), targetHit_.end(), 0);
    held_.clear();
    boxMover_.Hold(x.record.Boxes(), level_.boxCount);
    for (int i = 0; i < level_.boxCount && !x.solved; ++i) {
        boxMover_.Destinations(pos_.boxAt.data(), reach_, x.record.Box(i), destinations_);
        for (const BoxPath::Destination& m : destinations_) {
            const int area = macro_.AreaOf(m.to);
            if (fillOrder_ && area >= 0 && targets_[area] != m.to && spares_[area] != m.to) {
                held_.push_back({i, m});
                continue;
            }
            // Whether the move is live matters only until some move reaches the area's
            // next goal.
            const bool ask = fillOrder_ && area >= 0 && !targetHit_[area];
            if (BoxMove(x, i, m, ask) && area >= 0) targetHit_[area] = 1;
            if (x.solved) break;
        }
    }
    for (size_t k = 0; k < held_.size() && !x.solved; ++k)
        if (!targetHit_[macro_.AreaOf(held_[k].move.to)])
            BoxMove(x, held_[k].box, held_[k].move, false);
    boxMover_.Release();
}

// Box i taken to m.to as one move (its pushes are spelled out when the answer is built);
// with `verdict`, false when the move freezes a box dead (else always true: the freeze
// tests of a child stored already are skipped).
bool Search::BoxMove(Expansion& x, int i, const BoxPath::Destination& m, bool verdict) {
    const Square from = x.record.Box(i);
    const int area = macro_.AreaOf(m.to);
    const bool packed = (level_.Goal(m.to) && !level_.Goal(from)) ||
                        (area >= 0 && targets_[area] == m.to && !macro_.InArea(area, from));
    pos_.MoveBox(from, m.to);
    bool live = true;
    x.solved = AddChild(x, i, from, m.to, m.behind, static_cast<uint32_t>(m.pushes), packed,
                        verdict ? &live : nullptr);
    pos_.MoveBox(m.to, from);
    return live;
}

// Every box pushed one square in every direction the search allows, on along tunnels;
// the pushes into a goal area a goal macro took are left out.
void Search::SinglePushes(Expansion& x) {
    for (int i = 0; i < level_.boxCount && !x.solved; ++i) {
        const Square from = x.record.Box(i);
        for (int d = 0; d < DIRS && !x.solved; ++d) {
            if (!Allowed(x, from, d)) continue;
            const Square first = level_.Next(from, d);
            if (macroTaken_[i] && macro_.InArea(macro_.EntranceOf(from), first)) continue;
            const Square to = TunnelEnd(from, first, d);
            const uint32_t pushes =
                static_cast<uint32_t>((to.Index() - from.Index()) / level_.step[d]);
            pos_.MoveBox(from, to);
            x.solved = AddChild(x, i, from, to, level_.Back(to, d), pushes);
            pos_.MoveBox(to, from);
        }
    }
}

// An expanded position whose goal macros left pushes untried, kept for ReopenDeferred.
void Search::Defer(uint32_t index) {
    if (deferred_.size() == deferred_.capacity()) {
        const size_t more = std::max<size_t>(deferred_.capacity(), 1024);
        budget_.Take(more * sizeof(uint32_t));
        deferred_.reserve(deferred_.capacity() + more);
    }
    deferred_.push_back(index);
}

// The open positions ran out while goal macros left some pushes untried: the macros are
// turned off and the positions that left pushes are opened again, so the search still
// tries every position before it calls a level unsolvable.
bool Search::ReopenDeferred() {
    if (deferred_.empty()) return false;
    macros_ = false;
    for (uint32_t index : deferred_) open_.Push(store_, index, 0, FeatureCell{});
    deferred_.clear();
    return true;
}

int Search::Begin() {
    ChildRecord root(level_.boxCount);
    for (int i = 0; i < level_.boxCount; ++i) root.SetBox(i, level_.StartBox(i));
    pos_.Load(root.View());
    root.SetMan(pos_.FloodReach(level_.StartMan(), reach_));
    const RecordView start = root.View();
    uint64_t hash = level_.ManKey(start.Man());
    int offGoal = 0, distance = 0;
    for (int i = 0; i < level_.boxCount; ++i) {
        hash ^= level_.BoxKey(start.Box(i));
        offGoal += level_.Goal(start.Box(i)) ? 0 : 1;
        distance += level_.NearestGoal(start.Box(i));
    }
    const bool endReached = control_.endMan < 0 || reach_.Marked(control_.endMan);
    const FeatureCell cell = open_.Cell(Misplaced(offGoal), pos_);
    pos_.Clear(start);
    bool added = false;
    const uint32_t index = store_.Insert(start.Data(), hash, added);
    control_.states.fetch_add(1, std::memory_order_relaxed);
    if (offGoal == 0 && endReached) {
        solved_ = index;
        return RESULT_OK;
    }
    open_.Push(store_, index, distance, cell);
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
    return ForwardPath(store_, solved_);
}

}  // namespace hm::strong
