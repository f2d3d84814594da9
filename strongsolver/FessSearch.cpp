#include "strongsolver/FessSearch.h"

#include <algorithm>
#include <functional>

#include "solver4/ResultCodes.h"

namespace hm::strong {

namespace {

// Within a cell: weight first, then the bound, both capped to 16 bits.
constexpr int64_t CAP = 0xFFFF;

}  // namespace

FessSearch::FessSearch(const Level& level, RunControl& control, Budget& budget)
    : level_(level),
      control_(control),
      budget_(budget),
      store_(level.boxCount, budget),
      packing_(level, &control),
      rooms_(level),
      meter_(level, packing_, rooms_),
      pos_(level),
      reach_(level.squares),
      piCorral_(level),
      freeze_(level),
      shutGoals_(level),
      corralTest_(level, budget),
      bound_(level.goalDistance.data(), Level::NO_PATH, level.squares, level.boxCount, &budget),
      mover_(level),
      scratch_(level.boxCount) {
    destinations_.reserve(static_cast<size_t>(level.squares) * DIRS);
    children_.reserve(static_cast<size_t>(level.squares) * DIRS);
    childRecords_.reserve(static_cast<size_t>(level.squares) * DIRS * (level.boxCount + 1));
    CountScratch();
}

void FessSearch::CountScratch() {
    // The children of one expansion can outgrow the first reserve on large open levels;
    // what the buffers hold is counted in the budget like the rest of the search.
    const size_t bytes = destinations_.capacity() * sizeof(BoxPath::Destination) +
                         children_.capacity() * sizeof(Child) +
                         childRecords_.capacity() * sizeof(uint16_t);
    if (bytes <= scratchBytes_) return;
    budget_.Take(bytes - scratchBytes_);
    heapBytes_ += bytes - scratchBytes_;
    scratchBytes_ = bytes;
}

FessSearch::~FessSearch() {
    budget_.Give(heapBytes_);
}

bool FessSearch::FreezeDead(Square pushed) {
    const uint8_t* boxAt = pos_.boxAt.data();
    return shutGoals_.FrozenDead(freeze_.FrozenOffGoal(boxAt, pushed), boxAt, freeze_.Group());
}

void FessSearch::Open(uint32_t index, uint32_t weight, int64_t bound, uint32_t cellKey) {
    auto [it, added] = cellOf_.try_emplace(cellKey, static_cast<uint32_t>(cells_.size()));
    if (added) {
        budget_.Take(sizeof(Cell) + 64);
        heapBytes_ += sizeof(Cell) + 64;
        cells_.emplace_back();
    }
    std::vector<uint64_t>& heap = cells_[it->second].heap;
    if (heap.size() == heap.capacity()) {
        const size_t more = std::max<size_t>(heap.capacity(), 16);
        budget_.Take(more * sizeof(uint64_t));
        heapBytes_ += more * sizeof(uint64_t);
        heap.reserve(heap.capacity() + more);
    }
    const uint64_t priority = static_cast<uint64_t>(std::min<int64_t>(weight, CAP)) << 16 |
                              static_cast<uint64_t>(std::clamp<int64_t>(bound, 0, CAP));
    // Newest first among equals: the complement of the index sorts it so.
    heap.push_back(priority << 32 | (0xFFFFFFFFu - index));
    std::push_heap(heap.begin(), heap.end(), std::greater<>());
    ++open_;
}

bool FessSearch::Take(uint32_t& index) {
    if (open_ == 0) return false;
    const size_t n = cells_.size();
    size_t k = cursor_ % n;
    while (cells_[k].heap.empty()) k = (k + 1) % n;
    cursor_ = k + 1;
    std::vector<uint64_t>& heap = cells_[k].heap;
    std::pop_heap(heap.begin(), heap.end(), std::greater<>());
    index = 0xFFFFFFFFu - static_cast<uint32_t>(heap.back());
    heap.pop_back();
    --open_;
    return true;
}

void FessSearch::Advise(const Features& parent, int reach) {
    // Each advisor: the child that betters its feature most, fewest pushes among equals.
    auto pick = [&](auto gain) {
        int best = -1;
        int bestGain = 0;
        for (size_t k = 0; k < children_.size(); ++k) {
            const int g = gain(children_[k]);
            if (g > bestGain || (g == bestGain && g > 0 && best >= 0 &&
                                 children_[k].pushes < children_[best].pushes)) {
                best = static_cast<int>(k);
                bestGain = g;
            }
        }
        if (best >= 0) children_[best].advised = true;
    };
    pick([&](const Child& c) { return c.features.packing - parent.packing; });
    pick([&](const Child& c) { return parent.connectivity - c.features.connectivity; });
    pick([&](const Child& c) { return parent.roomConnectivity - c.features.roomConnectivity; });
    pick([&](const Child& c) { return parent.outOfPlan - c.features.outOfPlan; });
    pick([&](const Child& c) { return c.reach - reach; });
}

void FessSearch::MovesOf(Square from, uint32_t corral) {
    if (corral == 0) {
        mover_.Destinations(pos_.boxAt.data(), reach_, from, destinations_);
        return;
    }
    destinations_.clear();
    for (int d = 0; d < DIRS; ++d)
        if (piCorral_.Pushable(pos_, reach_, from, d, corral))
            destinations_.push_back({level_.Next(from, d), from, 1});
}

int FessSearch::Expand(uint32_t index) {
    const RecordView record(store_.Record(index));
    const StateHeader parent = store_.Header(index);
    const int boxes = level_.boxCount;
    const int stride = boxes + 1;
    pos_.Load(record);
    if (!bound_.Solve(record.Data())) {
        pos_.Clear(record);
        return -1;
    }
    const Features here = meter_.Parent(pos_, record.Boxes());
    pos_.FloodReach(record.Man(), reach_);
    const int reach = pos_.ReachSize();
    const uint32_t corral = piCorral_.Find(pos_, reach_, record.Boxes());
    const uint64_t boxHash = parent.hash ^ level_.ManKey(record.Man());
    int offGoal = 0;
    for (int i = 0; i < boxes; ++i) offGoal += level_.Goal(record.Box(i)) ? 0 : 1;
    children_.clear();
    childRecords_.clear();
    if (corral == 0) mover_.Hold(record.Boxes(), boxes);
    for (int i = 0; i < boxes; ++i) {
        const Square from = record.Box(i);
        MovesOf(from, corral);
        for (const BoxPath::Destination& m : destinations_) {
            pos_.MoveBox(from, m.to);
            if (FreezeDead(m.to)) {
                pos_.MoveBox(m.to, from);
                continue;
            }
            const Square man = pos_.FloodArea(m.behind);
            const size_t at = childRecords_.size();
            childRecords_.resize(at + stride);
            uint16_t* child = &childRecords_[at];
            // The child's record: the parent's with box i on m.to, kept in box order.
            scratch_.MoveBox(record, i, m.to);
            scratch_.SetMan(man);
            std::copy(scratch_.Data(), scratch_.Data() + stride, child);
            const uint64_t hash =
                boxHash ^ level_.BoxKey(from) ^ level_.BoxKey(m.to) ^ level_.ManKey(man);
            const int childOff =
                offGoal - (level_.Goal(from) ? 0 : 1) + (level_.Goal(m.to) ? 0 : 1);
            const bool solved =
                childOff == 0 && (control_.endMan < 0 || pos_.InFlood(Square(control_.endMan)));
            bool keep = store_.Find(child, hash) == StateStore::NONE;
            int64_t bound = 0;
            if (keep && !solved) {
                bound = bound_.ChildBound(i, m.to.Index());
                keep = bound < Assignment::UNREACHABLE &&
                       !corralTest_.DeadAround(
                           child + 1, pos_.boxAt.data(), [&](Square s) { return pos_.InFlood(s); },
                           man, m.to);
            }
            if (!keep) {
                childRecords_.resize(at);
                pos_.MoveBox(m.to, from);
                continue;
            }
            Child c{i,    from,  m.to, man,  pos_.ReachSize(), static_cast<uint32_t>(m.pushes),
                    hash, bound, {},   false};
            if (!solved) c.features = meter_.Child(pos_, from.Index(), m.to.Index());
            pos_.MoveBox(m.to, from);
            children_.push_back(c);
            if (solved) {
                // Stored at once: nothing else of this position matters.
                if (corral == 0) mover_.Release();
                pos_.Clear(record);
                bool added = false;
                solved_ = store_.Insert(child, hash, added);
                control_.states.fetch_add(1, std::memory_order_relaxed);
                StateHeader& h = store_.Header(solved_);
                h.parent = index;
                h.pushes = parent.pushes + c.pushes;
                return RESULT_OK;
            }
        }
    }
    if (corral == 0) mover_.Release();
    pos_.Clear(record);
    CountScratch();
    Advise(here, reach);
    for (size_t k = 0; k < children_.size(); ++k) {
        const Child& c = children_[k];
        const uint16_t* child = &childRecords_[k * stride];
        bool added = false;
        const uint32_t stored = store_.Insert(child, c.hash, added);
        if (!added) continue;  // two moves of this position reach the same one
        control_.states.fetch_add(1, std::memory_order_relaxed);
        StateHeader& h = store_.Header(stored);
        h.parent = index;
        h.pushes = parent.pushes + c.pushes;
        h.unadvised = parent.unadvised + (c.advised ? 0 : 1);
        if (Meets(child, c.hash)) {
            solved_ = stored;
            return RESULT_OK;
        }
        Open(stored, h.unadvised, c.bound, c.features.Cell());
    }
    return -1;
}

int FessSearch::Begin() {
    ChildRecord& root = scratch_;
    for (int i = 0; i < level_.boxCount; ++i) root.SetBox(i, level_.StartBox(i));
    pos_.Load(RecordView(root.Data()));
    root.SetMan(pos_.FloodReach(level_.StartMan(), reach_));
    const RecordView start0(root.Data());
    uint64_t hash = level_.ManKey(start0.Man());
    int offGoal = 0, distance = 0;
    for (int i = 0; i < level_.boxCount; ++i) {
        const Square box = start0.Box(i);
        hash ^= level_.BoxKey(box);
        offGoal += level_.Goal(box) ? 0 : 1;
        distance += level_.NearestGoal(box);
    }
    const bool endReached = control_.endMan < 0 || reach_.Marked(Square(control_.endMan));
    const Features features = meter_.Measure(pos_, start0.Boxes());
    pos_.Clear(start0);
    bool added = false;
    const uint32_t start = store_.Insert(root.Data(), hash, added);
    control_.states.fetch_add(1, std::memory_order_relaxed);
    if (offGoal == 0 && endReached) {
        solved_ = start;
        return RESULT_OK;
    }
    Open(start, 0, distance, features.Cell());
    return -1;
}

int FessSearch::Step(int64_t expansions) {
    uint32_t index = 0;
    for (int64_t n = 0; n < expansions; ++n) {
        const int stop = control_.BeforeExpansion(expanded_);
        if (stop >= 0) return stop;
        if (!Take(index)) return RESULT_NO_SOLUTION;
        if (Expand(index) == RESULT_OK) return RESULT_OK;
    }
    return -1;
}

std::vector<const uint16_t*> FessSearch::Path() const {
    return ForwardPath(store_, solved_);
}

}  // namespace hm::strong
