#include "strongsolver/PullSearch.h"

#include <algorithm>
#include <cstddef>

#include "solver4/ResultCodes.h"

namespace hm::strong {

namespace {

// A box pulled from s back to start square t retraces pushes from t to s: the push
// distances from each start square (the man behind the box, other boxes ignored).
std::vector<uint16_t> StartDistances(const Level& level) {
    const int n = level.squares;
    std::vector<uint16_t> distance(static_cast<size_t>(level.boxCount) * n, Level::NO_PATH);
    std::vector<int> queue(n);
    for (int t = 0; t < level.boxCount; ++t)
        level.PushDistances(&level.startBoxes[t], 1, &distance[static_cast<size_t>(t) * n], queue);
    return distance;
}

}  // namespace

PullSearch::PullSearch(const Level& level, RunControl& control, Budget& budget, bool featureCells)
    : level_(level),
      control_(control),
      store_(level.boxCount, budget),
      open_(level, featureCells, featureCells),
      startDistance_(StartDistances(level)),
      startSquare_(level.squares, 0),
      gates_(level),
      freeze_(level, startSquare_.data()),
      pos_(level),
      reach_(level.squares),
      child_(level.boxCount),
      pulls_(static_cast<size_t>(level.boxCount) * DIRS),
      manRows_(featureCells ? static_cast<size_t>(level.boxCount) * DIRS * level.height : 0),
      bound_(startDistance_.data(), Level::NO_PATH, level.squares, level.boxCount, &budget) {
    for (int t = 0; t < level.boxCount; ++t) startSquare_[level.startBoxes[t]] = 1;
    if (!featureCells) deadlocks_.emplace(level, startSquare_.data(), budget);
}

// The solved positions: a box on every goal, the man in each area of the free floor
// (only the one holding the square he must end on, when there is one). Each opens with
// the least pull distance of its boxes to start squares.
int PullSearch::Begin() {
    ChildRecord root(level_.boxCount);
    std::vector<int16_t> goals(level_.goals.begin(), level_.goals.end());
    std::sort(goals.begin(), goals.end());
    for (int i = 0; i < level_.boxCount; ++i) root.SetBox(i, Square(goals[i]));
    const RecordView packed = root.View();
    pos_.Load(packed);
    uint64_t boxHash = 0;
    int64_t distance = 0;
    int onStart = 0;
    for (int i = 0; i < level_.boxCount; ++i) {
        const Square box = packed.Box(i);
        boxHash ^= level_.BoxKey(box);
        onStart += startSquare_[box.Index()];
        uint16_t nearest = Level::NO_PATH;
        for (int t = 0; t < level_.boxCount; ++t)
            nearest = std::min(
                nearest, startDistance_[static_cast<size_t>(t) * level_.squares + box.Index()]);
        distance += nearest;
    }
    Marks seen(level_.squares);
    seen.Next();
    for (int q = 0; q < level_.squares; ++q) {
        if (!pos_.walkable[q] || seen.Marked(q)) continue;
        const Square man = pos_.FloodReach(Square(q), reach_);
        for (int s = 0; s < level_.squares; ++s)
            if (reach_.Marked(s)) seen.Mark(s);
        if (control_.endMan >= 0 && !reach_.Marked(control_.endMan)) continue;
        root.SetMan(man);
        bool added = false;
        const uint32_t index = store_.Insert(packed.Data(), boxHash ^ level_.ManKey(man), added);
        if (!added) continue;
        control_.states.fetch_add(1, std::memory_order_relaxed);
        if (distance == 0 && reach_.Marked(level_.StartMan())) {
            solved_ = index;  // the level starts solved
            break;
        }
        open_.Push(store_, index, distance,
                   open_.Cell(level_.boxCount - onStart, pos_, -1,
                              open_.Cells() && gates_.Early(pos_.boxAt.data(), packed.Boxes(),
                                                            level_.boxCount)));
    }
    pos_.Clear(packed);
    return solved_ == StateStore::NONE ? -1 : RESULT_OK;
}

// A box pulled into a one-wide tunnel, the man ahead of it in the tunnel, can only be
// pulled on or left blocking it; it goes on while the square ahead is tunnel too and
// free for the man's next step back, stopping on a start square. Returns the pulls.
int PullSearch::TunnelEnd(Square from, Square to, int d) const {
    auto tunnel = [&](Square s) { return level_.Tunnel(s, d); };
    if (!tunnel(from)) return 1;
    int pulls = 1;
    while (tunnel(to) && !startSquare_[to.Index()]) {
        const Square next = level_.Next(to, d);
        const Square back = level_.Next(next, d);
        if (!tunnel(next) || level_.Unreached(next) || !pos_.Walkable(back)) break;
        to = next;
        ++pulls;
    }
    return pulls;
}

int PullSearch::Expand(uint32_t index) {
    const RecordView record(store_.Record(index));
    const StateHeader parent = store_.Header(index);
    const int boxes = level_.boxCount;
    pos_.Load(record);
    pos_.FloodReach(record.Man(), reach_);
    const uint64_t boxHash = parent.hash ^ level_.ManKey(record.Man());
    int onStart = 0;
    for (int i = 0; i < boxes; ++i) onStart += startSquare_[record.Box(i).Index()];
    if (!bound_.Solve(record.Data())) {
        pos_.Clear(record);
        return -1;
    }
    // The pulls that keep the man's area in one piece without a flood keep the number of
    // floor areas too: the expanded position's, known from the cell it was taken from.
    const int connectivity = open_.LastCell().connectivity;
    // First every pull's child and hash, fetching the table slots where each is looked up
    // (its own store's and the partners': nearly every lookup misses the processor's
    // caches), then the lookups in the same order as one pull at a time would make them:
    // the same positions in the same order.
    size_t count = 0;
    bool solved = false;
    for (int i = 0; i < boxes; ++i) {
        const Square from = record.Box(i);
        for (int d = 0; d < DIRS; ++d) {
            // The man stands at `to` beside the box and steps back to `back`; the box
            // follows him onto `to` (and on along a tunnel, see TunnelEnd).
            Square to = level_.Next(from, d);
            Square back = level_.Next(to, d);
            if (!reach_.Marked(to) || !pos_.Walkable(back) || level_.Unreached(to)) continue;
            const int pulls = TunnelEnd(from, to, d);
            to = Square(from.Index() + pulls * level_.step[d]);
            back = level_.Next(to, d);
            bool manInStart = false, keepsAreas = false;
            pos_.MoveBox(from, to);
            // The child's man area, worked out from this one's where it can be.
            Square man =
                pulls == 1 ? pos_.MovedReach(reach_, record.Man(), from, to) : Square::None();
            if (man.Valid()) {
                manInStart = reach_.Marked(level_.StartMan());
                keepsAreas = true;
                pos_.UndoMovedReach(reach_, from, to);
            } else {
                man = pos_.FloodArea(back);
                manInStart = pos_.InFlood(level_.StartMan());
                if (open_.Cells())
                    std::copy(
                        pos_.FloodRows(), pos_.FloodRows() + level_.height,
                        manRows_.begin() + static_cast<std::ptrdiff_t>(count * level_.height));
            }
            // A pull that freezes boxes off the start squares, or walls the man off the
            // start man's square with them, leads nowhere; so does one that bunches boxes
            // that can never all get back onto start squares (learned as it goes).
            const bool frozen = freeze_.Dead(pos_.boxAt.data(), to, man) ||
                                (deadlocks_ && deadlocks_->Dead(pos_.boxAt.data(), to, man));
            pos_.MoveBox(to, from);
            if (frozen) continue;
            const uint64_t hash =
                boxHash ^ level_.BoxKey(from) ^ level_.BoxKey(to) ^ level_.ManKey(man);
            store_.Prefetch(hash);
            PrefetchPartners(hash);
            pulls_[count++] = Pull{i, to, pulls, man, manInStart, keepsAreas, hash};
        }
    }
    for (size_t p = 0; p < count; ++p) {
        const Pull& m = pulls_[p];
        const Square from = record.Box(m.box);
        child_.MoveBox(record, m.box, m.to);
        child_.SetMan(m.man);
        bool added = false;
        const uint32_t c = store_.Insert(child_.Data(), m.hash, added);
        if (!added) continue;
        control_.states.fetch_add(1, std::memory_order_relaxed);
        StateHeader& h = store_.Header(c);
        h.parent = index;
        h.pushes = parent.pushes + m.pulls;
        if (Meets(child_.Data(), m.hash)) {
            solved_ = c;
            solved = true;
            break;
        }
        const int childOn = onStart - startSquare_[from.Index()] + startSquare_[m.to.Index()];
        if (childOn == boxes && m.manInStart) {
            solved_ = c;
            solved = true;
            break;
        }
        const int64_t distance = bound_.ChildBound(m.box, m.to.Index());
        if (distance >= Assignment::UNREACHABLE) continue;
        pos_.MoveBox(from, m.to);
        open_.Push(
            store_, c, distance,
            open_.Cell(boxes - childOn, pos_, m.keepsAreas ? connectivity : -1,
                       open_.Cells() && gates_.Early(pos_.boxAt.data(), child_.Boxes(), boxes),
                       m.keepsAreas || !open_.Cells() ? nullptr : &manRows_[p * level_.height]));
        pos_.MoveBox(m.to, from);
    }
    pos_.Clear(record);
    return solved ? RESULT_OK : -1;
}

int PullSearch::Step(int64_t expansions) {
    for (int64_t n = 0; n < expansions; ++n) {
        const int stop = control_.BeforeExpansion(expanded_);
        if (stop >= 0) return stop;
        uint32_t index = 0;
        if (!open_.Pop(store_, index)) return RESULT_INTERRUPTED;
        if (Expand(index) == RESULT_OK) return RESULT_OK;
    }
    return -1;
}

std::vector<const uint16_t*> PullSearch::Path() const {
    // Met the forward search: its lineage up to the meeting position comes first.
    std::vector<const uint16_t*> path;
    if (meeting_ != StateStore::NONE) {
        met_->AppendLineage(meeting_, path);
        std::reverse(path.begin(), path.end());
        store_.AppendLineage(store_.Header(solved_).parent, path);
    } else {
        store_.AppendLineage(solved_, path);
    }
    return path;
}

}  // namespace hm::strong
