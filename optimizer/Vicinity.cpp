#include "optimizer/Vicinity.h"

#include <algorithm>
#include <functional>
#include <new>
#include <string>

#include "framework/Language.h"
#include "framework/Progress.h"
#include "optimizer/VicinityPositions.h"
#include "optimizer/WindowWalk.h"
#include "solver4/ResultCodes.h"

namespace hm {

namespace {

// Work units (layouts added, positions expanded) between two cancel checks.
constexpr uint32_t POLL_INTERVAL = 1u << 14;

// The most boxes moved together; a longer spread's further counts are not used.
constexpr int MOST_MOVED = 8;

// A position of the search: a stored box layout and the man's square, the best cost
// found to it (the measure's first count in the high half, the second in the low half)
// and the position it was reached from.
struct SearchNode {
    uint64_t cost;
    uint32_t parent;
    uint32_t layout;
    uint32_t sibling;  // the layout's next node
    SquareId man;
};

// A push out of a layout: the layout it leads to, the box's square (the man's after the
// push) and the square the man pushes from.
struct LayoutEdge {
    uint32_t layout;
    SquareId box;
    SquareId behind;
};

struct LayoutEdges {
    uint32_t first = 0;
    uint32_t count = 0;
    bool known = false;
};

struct OpenEntry {
    uint64_t cost;
    uint32_t node;
    bool operator>(const OpenEntry& other) const {
        return cost != other.cost ? cost > other.cost : node > other.node;
    }
};

constexpr uint32_t NO_NODE = 0xFFFFFFFFu;

// The graph of one pass: the layouts of the answer and their vicinity, then the
// cheapest way through them from the start to a solved layout.
class VicinityGraph {
public:
    VicinityGraph(const VicinitySquares& squares, int boxes, bool movesFirst)
        : squares_(squares),
          boxes_(boxes),
          movesFirst_(movesFirst),
          store_(squares, boxes),
          occupied_(static_cast<size_t>(squares.Count()), 0),
          current_(static_cast<size_t>(boxes)),
          chosen_(static_cast<size_t>(boxes)),
          origin_(static_cast<size_t>(boxes)),
          stamp_(static_cast<size_t>(squares.Count()), 0),
          wanted_(static_cast<size_t>(squares.Count()), 0),
          distance_(static_cast<size_t>(squares.Count()), 0),
          queue_(static_cast<size_t>(squares.Count())) {}

    bool Cancelled() const { return cancelled_; }
    const PositionStore& Store() const { return store_; }

    // Adds every position of the answer from state `begin` on, a push of several
    // squares taken square by square, and the vicinity of each. The layout of state
    // `begin` becomes layout 0. False when a box stands off the numbered squares.
    bool Build(const BoardArray& answer, int begin, const VicinitySpread& spread);

    // The cheapest way from layout 0 with the man on `man` to a solved layout: the
    // nodes from the start on. RESULT_NO_SOLUTION when none is in the graph.
    int Search(SquareId man, std::vector<SearchNode>& path);

private:
    void Poll();
    void Mark(const SquareId* boxes, uint8_t value);
    void AddAround(const VicinitySpread& spread);
    void Choose(int moved, int count, int from);
    bool Clustered(int count) const;
    bool Near(SquareId a, SquareId b) const;
    void Place(int depth, int count, uint64_t hash);
    void Relax(uint32_t layout, SquareId man, uint64_t cost, uint32_t parent);
    void FindEdges(uint32_t layout);

    const VicinitySquares& squares_;
    const int boxes_;
    const bool movesFirst_;
    PositionStore store_;
    std::vector<uint8_t> occupied_;
    std::vector<SquareId> current_;
    std::vector<int> chosen_;       // indexes in current_ of the boxes being moved
    std::vector<SquareId> origin_;  // and the squares they stood on
    int spreadNow_ = 0;             // near squares each may take
    int clusterReach_ = 0;          // the single box spread: boxes that near are linked
    uint64_t hash_ = 0;
    uint32_t work_ = 0;
    bool cancelled_ = false;

    // Dijkstra's search.
    CountedVector<SearchNode> nodes_;
    CountedVector<uint32_t> firstNode_;  // by layout: its first node, or NO_NODE
    CountedVector<LayoutEdges> edgeRange_;
    CountedVector<LayoutEdge> edges_;
    CountedVector<OpenEntry> open_;
    std::vector<uint32_t> stamp_;   // the flood that reached a square
    std::vector<uint32_t> wanted_;  // the flood that needs a square's distance
    std::vector<int32_t> distance_;
    std::vector<SquareId> queue_;
    uint32_t flood_ = 0;
};

void VicinityGraph::Poll() {
    if (++work_ % POLL_INTERVAL != 0) return;
    // The progress window shows the positions so far and the memory they take.
    const MemoryBudget& budget = MemoryBudget::Instance();
    ProgressReportWork(static_cast<int64_t>(store_.Size()) + static_cast<int64_t>(nodes_.size()),
                       budget.Used(), budget.Limit());
    ProgressPump();
    if (ProgressCancelRequested()) cancelled_ = true;
}

void VicinityGraph::Mark(const SquareId* boxes, uint8_t value) {
    for (int i = 0; i < boxes_; ++i) occupied_[static_cast<size_t>(boxes[i])] = value;
}

bool VicinityGraph::Build(const BoardArray& answer, int begin, const VicinitySpread& spread) {
    // The boxes of the first state.
    int count = 0;
    hash_ = 0;
    const GBoard& first = answer.GetAt(begin);
    for (int y = 0; y < BoardHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x) {
            if ((first.At(x, y) & CELL_BOX) == 0) continue;
            const SquareId id = squares_.Id(x, y);
            if (id == NO_SQUARE || count == boxes_) return false;
            current_[static_cast<size_t>(count++)] = id;
            hash_ ^= squares_.Key(id);
        }
    if (count != boxes_) return false;
    Mark(current_.data(), 1);
    store_.Add(current_.data(), hash_, occupied_.data());
    AddAround(spread);

    // Push by push, square by square.
    for (int a = begin + 1; a < answer.GetSize() && !cancelled_; ++a) {
        const MovedBox moved = FindMovedBox(answer.GetAt(a - 1), answer.GetAt(a));
        SquareId at = squares_.Id(moved.sx, moved.sy);
        const SquareId to = squares_.Id(moved.tx, moved.ty);
        const int dx = (moved.tx > moved.sx) - (moved.tx < moved.sx);
        const int dy = (moved.ty > moved.sy) - (moved.ty < moved.sy);
        auto box = std::find(current_.begin(), current_.end(), at);
        if (!moved.IsStraightSingleMove() || at == NO_SQUARE || to == NO_SQUARE ||
            box == current_.end())
            return false;
        while (at != to && !cancelled_) {
            const Square square = squares_.At(at);
            const SquareId next = squares_.Id(square.x + dx, square.y + dy);
            if (next == NO_SQUARE) return false;
            occupied_[static_cast<size_t>(at)] = 0;
            occupied_[static_cast<size_t>(next)] = 1;
            hash_ ^= squares_.Key(at) ^ squares_.Key(next);
            *box = next;
            at = next;
            store_.Add(current_.data(), hash_, occupied_.data());
            AddAround(spread);
        }
    }
    Mark(current_.data(), 0);
    return true;
}

void VicinityGraph::AddAround(const VicinitySpread& spread) {
    const int most = std::min({static_cast<int>(spread.squares.size()), boxes_, MOST_MOVED});
    clusterReach_ = spread.squares.empty() ? 0 : spread.squares.front();
    for (int count = 1; count <= most && !cancelled_; ++count) {
        spreadNow_ = spread.squares[static_cast<size_t>(count - 1)];
        if (spreadNow_ > 0) Choose(0, count, 0);
    }
}

// Whether box square `b` is among the single box spread's nearest squares of `a`, or
// the other way round.
bool VicinityGraph::Near(SquareId a, SquareId b) const {
    auto within = [this](SquareId from, SquareId to) {
        const SquareId* near = squares_.Nearest(from);
        const int reach = std::min(clusterReach_, squares_.NearestCount(from));
        return std::find(near, near + reach, to) != near + reach;
    };
    return within(a, b) || within(b, a);
}

// Boxes moved together must hang together: every chosen box is linked to the first by a
// chain of boxes each near the next. Boxes far apart gain little from moving at once,
// and on levels with many boxes their sets would swamp the graph.
bool VicinityGraph::Clustered(int count) const {
    if (count == 1) return true;
    auto square = [this](int i) {
        return current_[static_cast<size_t>(chosen_[static_cast<size_t>(i)])];
    };
    uint32_t linked = 1;  // bit i: chosen box i is linked to the first
    for (bool grew = true; grew;) {
        grew = false;
        for (int i = 0; i < count; ++i)
            if ((linked >> i & 1) != 0)
                for (int j = 0; j < count; ++j)
                    if ((linked >> j & 1) == 0 && Near(square(i), square(j))) {
                        linked |= 1u << j;
                        grew = true;
                    }
    }
    return linked == (1u << count) - 1;
}

// Every set of `count` boxes of the current position, in index order.
void VicinityGraph::Choose(int moved, int count, int from) {
    if (moved == count) {
        if (!Clustered(count)) return;
        // The chosen boxes leave their squares, then each takes a near square.
        uint64_t hash = hash_;
        for (int i = 0; i < count; ++i) {
            const SquareId square = current_[static_cast<size_t>(chosen_[static_cast<size_t>(i)])];
            origin_[static_cast<size_t>(i)] = square;
            occupied_[static_cast<size_t>(square)] = 0;
            hash ^= squares_.Key(square);
        }
        Place(0, count, hash);
        for (int i = 0; i < count; ++i) {
            const SquareId square = origin_[static_cast<size_t>(i)];
            current_[static_cast<size_t>(chosen_[static_cast<size_t>(i)])] = square;
            occupied_[static_cast<size_t>(square)] = 1;
        }
        return;
    }
    for (int box = from; box <= boxes_ - (count - moved) && !cancelled_; ++box) {
        chosen_[static_cast<size_t>(moved)] = box;
        Choose(moved + 1, count, box + 1);
    }
}

// The chosen boxes from `depth` on each take one of the nearest free squares of where
// they stood.
void VicinityGraph::Place(int depth, int count, uint64_t hash) {
    if (depth == count) {
        store_.Add(current_.data(), hash, occupied_.data());
        Poll();
        return;
    }
    const SquareId origin = origin_[static_cast<size_t>(depth)];
    const SquareId* near = squares_.Nearest(origin);
    const int reach = std::min(spreadNow_, squares_.NearestCount(origin));
    SquareId& box = current_[static_cast<size_t>(chosen_[static_cast<size_t>(depth)])];
    for (int i = 0; i < reach && !cancelled_; ++i) {
        const SquareId to = near[i];
        uint8_t& cell = occupied_[static_cast<size_t>(to)];
        if (cell != 0) continue;
        cell = 1;
        box = to;
        Place(depth + 1, count, hash ^ squares_.Key(to));
        cell = 0;
    }
}

// The pushes out of a layout into layouts of the graph, worked out once per layout: they
// do not depend on where the man stands, only whether he can walk behind the box.
void VicinityGraph::FindEdges(uint32_t layout) {
    LayoutEdges& edges = edgeRange_[layout];
    edges.first = static_cast<uint32_t>(edges_.size());
    uint64_t hash = 0;
    for (SquareId box : current_) hash ^= squares_.Key(box);
    for (int i = 0; i < boxes_; ++i) {
        const SquareId from = current_[static_cast<size_t>(i)];
        for (int d = 0; d < 4; ++d) {
            const SquareId to = squares_.Neighbour(from, d);
            const SquareId behind = squares_.Neighbour(from, d ^ 2);
            if (to == NO_SQUARE || behind == NO_SQUARE || occupied_[static_cast<size_t>(to)] != 0 ||
                occupied_[static_cast<size_t>(behind)] != 0 || squares_.IsDead(to))
                continue;
            occupied_[static_cast<size_t>(from)] = 0;
            occupied_[static_cast<size_t>(to)] = 1;
            const int64_t next =
                store_.Find(hash ^ squares_.Key(from) ^ squares_.Key(to), occupied_.data());
            occupied_[static_cast<size_t>(to)] = 0;
            occupied_[static_cast<size_t>(from)] = 1;
            if (next >= 0) edges_.push_back({static_cast<uint32_t>(next), from, behind});
        }
    }
    edges.count = static_cast<uint32_t>(edges_.size()) - edges.first;
    edges.known = true;
}

void VicinityGraph::Relax(uint32_t layout, SquareId man, uint64_t cost, uint32_t parent) {
    // The layout's nodes, one per man square reached, are chained from firstNode_.
    uint32_t at = firstNode_[layout];
    while (at != NO_NODE && nodes_[at].man != man) at = nodes_[at].sibling;
    if (at == NO_NODE) {
        at = static_cast<uint32_t>(nodes_.size());
        nodes_.push_back({cost, parent, layout, firstNode_[layout], man});
        firstNode_[layout] = at;
    } else {
        SearchNode& node = nodes_[at];
        if (node.cost <= cost) return;
        node.cost = cost;
        node.parent = parent;
    }
    open_.push_back({cost, at});
    std::push_heap(open_.begin(), open_.end(), std::greater<OpenEntry>());
}

int VicinityGraph::Search(SquareId man, std::vector<SearchNode>& path) {
    firstNode_.assign(store_.Size(), NO_NODE);
    edgeRange_.assign(store_.Size(), LayoutEdges{});
    Relax(0, man, 0, NO_NODE);
    // A push is one push and one move, whichever count comes first.
    const uint64_t push = (uint64_t{1} << 32) + 1;
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), std::greater<OpenEntry>());
        const OpenEntry top = open_.back();
        open_.pop_back();
        const SearchNode node = nodes_[top.node];
        if (node.cost != top.cost) continue;  // reached more cheaply since
        Poll();
        if (cancelled_) return RESULT_INTERRUPTED;

        // The position's boxes; solved when every box stands on a goal.
        const SquareId* stored = store_.Boxes(node.layout);
        std::copy(stored, stored + boxes_, current_.begin());
        int onGoals = 0;
        for (SquareId box : current_) onGoals += squares_.IsGoal(box);
        if (onGoals == boxes_) {
            for (uint32_t at = top.node; at != NO_NODE; at = nodes_[at].parent)
                path.push_back(nodes_[at]);
            std::reverse(path.begin(), path.end());
            return RESULT_OK;
        }
        Mark(current_.data(), 1);
        if (!edgeRange_[node.layout].known) FindEdges(node.layout);
        const LayoutEdges range = edgeRange_[node.layout];

        // The man's walking distances, as far as the squares behind the boxes he may push.
        ++flood_;
        int wanted = 0;
        for (uint32_t e = range.first; e < range.first + range.count; ++e) {
            const size_t behind = static_cast<size_t>(edges_[e].behind);
            if (wanted_[behind] != flood_) {
                wanted_[behind] = flood_;
                ++wanted;
            }
        }
        size_t head = 0, tail = 0;
        queue_[tail++] = node.man;
        stamp_[static_cast<size_t>(node.man)] = flood_;
        distance_[static_cast<size_t>(node.man)] = 0;
        if (wanted_[static_cast<size_t>(node.man)] == flood_) --wanted;
        while (head < tail && wanted > 0) {
            const SquareId at = queue_[head++];
            for (int d = 0; d < 4; ++d) {
                const SquareId next = squares_.Neighbour(at, d);
                if (next == NO_SQUARE || stamp_[static_cast<size_t>(next)] == flood_ ||
                    occupied_[static_cast<size_t>(next)] != 0)
                    continue;
                stamp_[static_cast<size_t>(next)] = flood_;
                distance_[static_cast<size_t>(next)] = distance_[static_cast<size_t>(at)] + 1;
                queue_[tail++] = next;
                if (wanted_[static_cast<size_t>(next)] == flood_) --wanted;
            }
        }
        Mark(current_.data(), 0);

        // Every push he can reach into a layout of the graph.
        for (uint32_t e = range.first; e < range.first + range.count; ++e) {
            const LayoutEdge edge = edges_[e];
            const size_t behind = static_cast<size_t>(edge.behind);
            if (stamp_[behind] != flood_) continue;
            const uint64_t walk = static_cast<uint64_t>(distance_[behind]);
            const uint64_t step = movesFirst_ ? push + (walk << 32) : push + walk;
            Relax(edge.layout, edge.box, node.cost + step, top.node);
        }
    }
    return RESULT_NO_SOLUTION;
}

// The answer of a path: the states before `begin` as they were, then one state per push.
void BuildAnswer(const BoardArray& working, int begin, const VicinitySquares& squares,
                 const PositionStore& store, int boxes, const std::vector<SearchNode>& path,
                 BoardArray& result) {
    result.SetSize(begin + static_cast<int>(path.size()));
    for (int i = 0; i <= begin; ++i) result.SetAt(i, working.GetAt(i));
    GBoard base;
    base.CopyFrom(working.GetAt(begin));
    for (int y = 0; y < BoardHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x)
            base.At(x, y) &= static_cast<uint8_t>(~(CELL_BOX | CELL_MAN));
    for (size_t i = 1; i < path.size(); ++i) {
        GBoard& board = result.GetAt(begin + static_cast<int>(i));
        board.CopyFrom(base);
        const SquareId* layout = store.Boxes(path[i].layout);
        for (int b = 0; b < boxes; ++b) {
            const Square at = squares.At(layout[b]);
            board.At(at.x, at.y) |= CELL_BOX;
        }
        const Square man = squares.At(path[i].man);
        board.At(man.x, man.y) |= CELL_MAN;
        board.manX = man.x;
        board.manY = man.y;
    }
}

}  // namespace

VicinityPass SearchVicinity(const OptimizeRequest& request, const VicinitySpread& spread,
                            BoardArray& working) {
    VicinityPass pass;
    const int begin = request.beginStep < 0 ? 0 : request.beginStep;
    if (working.GetSize() <= 1 || begin >= working.GetSize() - 1) return pass;
    const Square man = begin == 0 ? Square{request.manX, request.manY}
                                  : ManAfterPush(working.GetAt(begin - 1), working.GetAt(begin));
    const bool movesFirst = request.mode == OPTIMIZE_MOVE_PUSH;
    // Every pass begins with a cancel check, so that a stop between passes on a small
    // level, where a pass may not reach the periodic check, ends the run.
    ProgressPump();
    if (ProgressCancelRequested()) {
        pass.code = RESULT_INTERRUPTED;
        return pass;
    }
    try {
        VicinitySquares squares(working.GetAt(begin), man.x, man.y);
        const SquareId start = squares.Id(man.x, man.y);
        const int boxes = BoxesOnBoard(working.GetAt(begin));
        if (start == NO_SQUARE || boxes == 0) return pass;
        int widest = 0;
        for (int count : spread.squares) widest = std::max(widest, count);
        squares.PrepareNearest(widest);

        VicinityGraph graph(squares, boxes, movesFirst);
        if (!graph.Build(working, begin, spread)) {
            pass.code = graph.Cancelled() ? RESULT_INTERRUPTED : RESULT_OK;
            return pass;
        }
        if (graph.Cancelled()) {
            pass.code = RESULT_INTERRUPTED;
            return pass;
        }
        pass.positions = graph.Store().Size();
        std::string spreadText;
        for (size_t i = 0; i < spread.squares.size() && i < MOST_MOVED; ++i)
            spreadText += (i == 0 ? "" : ",") + std::to_string(spread.squares[i]);
        ProgressAddLine(
            Format(Pick("\nVicinity search %s: %u positions.", "\n邻域搜索 %s: %u个局面。"),
                   spreadText.c_str(), pass.positions));
        std::vector<SearchNode> path;
        const int code = graph.Search(start, path);
        if (code != RESULT_OK) {
            // The answer's own positions are in the graph, so only a stop ends without one.
            pass.code = code == RESULT_INTERRUPTED ? code : RESULT_OK;
            return pass;
        }

        BoardArray shorter;
        BuildAnswer(working, begin, squares, graph.Store(), boxes, path, shorter);
        if (!NoWorse(request.mode, CountAnswer(request, working), CountAnswer(request, shorter))) {
            working.Copy(shorter);
            pass.gained = true;
        }
    } catch (const std::bad_alloc&) {
        pass.code = RESULT_OUT_OF_MEMORY;
    }
    return pass;
}

const std::vector<VicinitySpread>& VicinitySchedule() {
    static const std::vector<VicinitySpread> schedule = {
        {{12}}, {{20, 8}}, {{30, 12, 4}}, {{40, 16, 6, 3}}, {{60, 24, 8, 4}}};
    return schedule;
}

VicinityRun RunVicinity(const OptimizeRequest& request, BoardArray& working, size_t firstStage) {
    VicinityRun run;
    run.stage = firstStage;
    const std::vector<VicinitySpread> fixed = {VicinitySpread{request.vicinity}};
    const std::vector<VicinitySpread>& schedule =
        request.vicinity.empty() ? VicinitySchedule() : fixed;
    while (run.stage < schedule.size()) {
        const VicinityPass pass = SearchVicinity(request, schedule[run.stage], working);
        run.code = pass.code;
        if (pass.code != RESULT_OK) break;
        if (pass.gained) {
            run.gained = true;
            continue;
        }
        ++run.stage;
    }
    return run;
}

}  // namespace hm
