// Deadlock tests of the searches: volume, freeze and corral, and the initial check of a
// start position. The tests run once per generated state, so they use fixed arrays only;
// the corral test's local search takes its records from the run's state pool.

#include "solver4/Deadlock.h"

#include <cassert>
#include <cstring>
#include <exception>

namespace hm {

namespace {

constexpr int CORRAL_LOCAL_LIMIT = 500;  // most positions of one corral local search

// Scratch of the tests. The solver is not re-entrant, so one copy is enough.
uint8_t g_clusterMark[SQUARES];  // members of the cluster being examined
int16_t g_cluster[SQUARES];
uint32_t g_insideStamp[SQUARES];  // corral area of the current FindCorralBoxes call
uint32_t g_boundaryStamp[SQUARES];
uint32_t g_stamp = 0;
int16_t g_queue[SQUARES];
// The man's reach in a corral position, and after one push of a corral box (of which
// only the canonical square and the area's size are read), over the free squares of
// the reduced position kept as row masks beside the obstacleMap.
ReachRows g_corralReach;
ReachRows g_pushReach;
FreeRows g_corralFree;
SearchState* g_items[CORRAL_LOCAL_LIMIT];
int16_t g_corralBoxes[SQUARES];

bool AllBoxesOnGoals(const SearchState* s, int count) {
    const SolverState& st = Solver();
    for (int i = 0; i < count; ++i)
        if (st.goalMap[GetBox(s, i)] == 0) return false;
    return true;
}

// The box on t can move along neither axis, and it is off its goal or froze a cluster
// with a box off its goal.
bool FrozenDeadlock(int t) {
    if (!FrozenOnAxis(t, 0) || !FrozenOnAxis(t, 1)) return false;
    return Solver().goalMap[t] == 0 || FrozenClusterOffGoal(t);
}

bool OverCapacity(const std::vector<VolumeSet>& family) {
    const SolverState& st = Solver();
    for (const VolumeSet& set : family) {
        int count = 0;
        for (int16_t q : set.squares)
            if (st.obstacleMap[q] != OBSTACLE_FREE) ++count;
        if (count > set.capacity) return true;
    }
    return false;
}

// Restores what the corral test changed, on every way out (memory exhaustion included).
// The reduced position is made by taking the boxes off the corral's boundary off the
// obstacleMap, and the local search leaves its squares free again when it ends, so the
// normal way out only puts the position's boxes back; an exception thrown from inside
// the local search may leave a trial push applied, so that way out rebuilds the map.
class CorralRestore {
public:
    CorralRestore(int from, int to, const SearchState* position)
        : from_(from), to_(to), position_(position), exceptions_(std::uncaught_exceptions()) {
        SolverState& st = Solver();
        fromValue_ = st.obstacleMap[from];
        toValue_ = st.obstacleMap[to];
    }
    ~CorralRestore() {
        SolverState& st = Solver();
        if (reduced_) {
            if (std::uncaught_exceptions() > exceptions_)
                for (int q = 0; q < st.N; ++q)
                    st.obstacleMap[q] = st.wallMap[q] != 0 ? OBSTACLE_WALL : OBSTACLE_FREE;
            for (int i = 0; i < Layout().boxCount; ++i) {
                const int q = GetBox(position_, i);
                if (q == 0) break;
                st.obstacleMap[q] = OBSTACLE_BOX;
            }
        }
        if (gateInside_ >= 0) st.info[gateInside_].boxForbidden = gateForbidden_;
        st.obstacleMap[from_] = fromValue_;
        st.obstacleMap[to_] = toValue_;
    }
    CorralRestore(const CorralRestore&) = delete;
    CorralRestore& operator=(const CorralRestore&) = delete;

    void OpenGate(int square) {
        SolverState& st = Solver();
        gateInside_ = square;
        gateForbidden_ = st.info[square].boxForbidden;
        st.info[square].boxForbidden = 0;
    }
    // The position's boxes will be taken off the map.
    void Reduce() { reduced_ = true; }

private:
    int from_, to_;
    const SearchState* position_;
    int exceptions_;
    uint8_t fromValue_, toValue_;
    bool reduced_ = false;
    int gateInside_ = -1;
    uint8_t gateForbidden_ = 0;
};

// The positions of one corral local search, for finding repeats: at most
// CORRAL_LOCAL_LIMIT + 1 records (the start, the items, one past the limit) in a fixed
// table of four times as many slots, so a test allocates nothing. Begin() empties only
// the slots the previous search used.
class LocalPositions {
public:
    void Begin() {
        for (int i = 0; i < usedCount_; ++i) slots_[used_[i]] = nullptr;
        usedCount_ = 0;
    }
    // Inserts s (hashed), or returns the equal record already present.
    SearchState* InsertOrFind(SearchState* s) {
        size_t slot = (uint64_t{s->hash} * 0x9E3779B97F4A7C15ull) >> (64 - SLOT_BITS);
        for (;;) {
            SearchState* present = slots_[slot];
            if (present == nullptr) break;
            if (CompareStateKey(present, s) == 0) return present;
            slot = (slot + 1) & (SLOTS - 1);
        }
        slots_[slot] = s;
        used_[usedCount_++] = static_cast<uint16_t>(slot);
        return s;
    }

private:
    static constexpr int SLOT_BITS = 11;
    static constexpr size_t SLOTS = size_t{1} << SLOT_BITS;
    static_assert(SLOTS >= 4 * (CORRAL_LOCAL_LIMIT + 1), "load stays below one quarter");
    SearchState* slots_[SLOTS] = {};
    uint16_t used_[SLOTS] = {};
    int usedCount_ = 0;
};
LocalPositions g_localPositions;

// The record of the reduced position of `item` after its box on `from` went to `to`:
// the item's boxes with `from` replaced, ascending, zero entries up to the layout's box
// count. The obstacleMap holds exactly the walls and the item's boxes, so this is the
// record StateFromObstacles(true) would build, without scanning every square.
SearchState* PushedCorralState(const SearchState* item, int boxes, int from, int to) {
    SearchState* s = NewState();
    int count = 0;
    bool placed = false;
    for (int i = 0; i < boxes; ++i) {
        const int q = GetBox(item, i);
        if (q == from) continue;
        if (!placed && to < q) {
            SetBox(s, count++, to);
            placed = true;
        }
        SetBox(s, count++, q);
    }
    if (!placed) SetBox(s, count++, to);
    const SearchLayout& layout = Layout();
    const size_t filled = static_cast<size_t>(count * layout.entryWidth);
    std::memset(BoxKey(s) + filled, 0, layout.keyBytes - filled);
    return s;
}

// Puts (value 2) or takes off (value 0) the listed boxes of s, in the obstacleMap and
// in the corral's free rows.
void PlaceBoxes(const SearchState* s, int count, uint8_t value) {
    SolverState& st = Solver();
    for (int i = 0; i < count; ++i) {
        const int q = GetBox(s, i);
        st.obstacleMap[q] = value;
        if (value == OBSTACLE_FREE)
            g_corralFree.Free(q);
        else
            g_corralFree.Block(q);
    }
}

// Marks the ancestors of s (and s itself when includeSelf) as solvable corral positions
// and caches them; s goes back to the pool unless the cache took it. An ancestor whose
// equal is cached already loses CORRAL_KEEP, so that the item pass recycles it.
void CacheSolvablePath(SearchState* s, bool includeSelf, StateTable& cache) {
    for (SearchState* p = includeSelf ? s : s->parent; p != nullptr; p = p->parent) {
        p->flags |= CORRAL_CACHED | CORRAL_SOLVABLE | CORRAL_KEEP;
        if (cache.InsertOrFind(p) != p) p->flags &= ~CORRAL_KEEP;
    }
    if (!includeSelf || (s->flags & CORRAL_KEEP) == 0) RecycleState(s);
}

// The record of the reduced position: the corral boxes ascending, zero entries up to
// the layout's box count (what StateFromObstacles(true) builds from the reduced map).
SearchState* CorralStartState(int boxes) {
    int16_t sorted[SQUARES];
    for (int i = 0; i < boxes; ++i) {
        int j = i;
        for (; j > 0 && sorted[j - 1] > g_corralBoxes[i]; --j) sorted[j] = sorted[j - 1];
        sorted[j] = g_corralBoxes[i];
    }
    SearchState* s = NewState();
    for (int i = 0; i < boxes; ++i) SetBox(s, i, sorted[i]);
    const SearchLayout& layout = Layout();
    const size_t filled = static_cast<size_t>(boxes * layout.entryWidth);
    std::memset(BoxKey(s) + filled, 0, layout.keyBytes - filled);
    return s;
}

#ifndef NDEBUG
// True when the obstacleMap holds the walls and the corral boxes only.
bool ReducedMapIsCorralOnly(int boxes) {
    const SolverState& st = Solver();
    uint8_t expected[SQUARES];
    for (int q = 0; q < st.N; ++q) expected[q] = st.wallMap[q] != 0 ? OBSTACLE_WALL : 0;
    for (int i = 0; i < boxes; ++i) expected[g_corralBoxes[i]] = OBSTACLE_BOX;
    return std::memcmp(expected, st.obstacleMap, static_cast<size_t>(st.N)) == 0;
}
#endif

}  // namespace

bool VolumeTest(int square, bool forward) {
    const SolverState& st = Solver();
    const std::vector<VolumeSet>& family = forward ? st.forwardVolumeSets : st.backwardVolumeSets;
    if (square == 0) return OverCapacity(family);
    const std::vector<int>& sets =
        forward ? st.forwardSetsOfSquare[square] : st.backwardSetsOfSquare[square];
    for (int index : sets) {
        const VolumeSet& set = family[static_cast<size_t>(index)];
        int count = 0;
        for (int16_t q : set.squares)
            if (st.obstacleMap[q] != OBSTACLE_FREE) ++count;
        if (count > set.capacity) return true;
    }
    return false;
}

bool FrozenOnAxis(int q, int axis) {
    SolverState& st = Solver();
    const int s = axis == 0 ? st.W : -1;
    uint8_t* map = st.obstacleMap;
    // A wall on either side, or forbidden squares on both sides.
    if (map[q - s] == OBSTACLE_WALL || map[q + s] == OBSTACLE_WALL) return true;
    if (st.info[q - s].boxForbidden != 0 && st.info[q + s].boxForbidden != 0) return true;
    // The box blocks its neighbours while they are examined.
    const uint8_t saved = map[q];
    map[q] = OBSTACLE_WALL;
    // A blocking neighbour box that is itself frozen on the other axis.
    bool frozen = (map[q - s] == OBSTACLE_BOX && FrozenOnAxis(q - s, 1 - axis)) ||
                  (map[q + s] == OBSTACLE_BOX && FrozenOnAxis(q + s, 1 - axis));
    // Put the box back.
    map[q] = saved;
    return frozen;
}

bool FrozenClusterOffGoal(int q) {
    const SolverState& st = Solver();
    const int W = st.W;
    // The cluster of boxes connected to q through side neighbours.
    int size = 0;
    g_cluster[size++] = static_cast<int16_t>(q);
    g_clusterMark[q] = 1;
    bool allOnGoals = true;
    for (int head = 0; head < size; ++head) {
        const int m = g_cluster[head];
        if (st.goalMap[m] == 0) allOnGoals = false;
        for (int d = 0; d < 4; ++d) {
            const int n = m + st.dirStep[d];
            if (st.obstacleMap[n] == OBSTACLE_BOX && g_clusterMark[n] == 0) {
                g_clusterMark[n] = 1;
                g_cluster[size++] = static_cast<int16_t>(n);
            }
        }
    }
    bool deadlock = false;
    if (!allOnGoals) {
        // Drop members that can still move, pass after pass.
        auto blocks = [&](int a, int b) {
            if (st.info[a].boxForbidden != 0 && st.info[b].boxForbidden != 0) return true;
            return st.wallMap[a] != 0 || g_clusterMark[a] != 0 || st.wallMap[b] != 0 ||
                   g_clusterMark[b] != 0;
        };
        bool removed = true;
        while (removed) {
            removed = false;
            for (int i = 0; i < size;) {
                const int m = g_cluster[i];
                if (blocks(m - 1, m + 1) && blocks(m - W, m + W)) {
                    ++i;
                    continue;
                }
                g_clusterMark[m] = 0;
                g_cluster[i] = g_cluster[--size];
                removed = true;
            }
        }
        // A remaining member off its goal.
        for (int i = 0; i < size; ++i)
            if (st.goalMap[g_cluster[i]] == 0) deadlock = true;
    }
    for (int i = 0; i < size; ++i) g_clusterMark[g_cluster[i]] = 0;
    return deadlock;
}

bool FreezeTest(int from, int to) {
    SolverState& st = Solver();
    const uint8_t fromValue = st.obstacleMap[from];
    const uint8_t toValue = st.obstacleMap[to];
    // Apply the push.
    st.obstacleMap[from] = OBSTACLE_FREE;
    st.obstacleMap[to] = OBSTACLE_BOX;
    // Frozen on both axes.
    const bool deadlock = FrozenDeadlock(to);
    // Undo.
    st.obstacleMap[to] = toValue;
    st.obstacleMap[from] = fromValue;
    return deadlock;
}

int FindCorralBoxes(int start, const SearchState* state, int16_t* list) {
    const SolverState& st = Solver();
    const int limit = st.corralBoxLimitNow;
    if (++g_stamp == 0) {
        std::memset(g_insideStamp, 0, sizeof g_insideStamp);
        std::memset(g_boundaryStamp, 0, sizeof g_boundaryStamp);
        g_stamp = 1;
    }
    const uint32_t stamp = g_stamp;
    int count = 0;
    // Flood the area over free squares; boxes met beside it form its boundary.
    int size = 0;
    g_queue[size++] = static_cast<int16_t>(start);
    g_insideStamp[start] = stamp;
    for (int head = 0; head < size; ++head) {
        const int s = g_queue[head];
        for (int d = 0; d < 4; ++d) {
            const int n = s + st.dirStep[d];
            const uint8_t value = st.obstacleMap[n];
            if (value == OBSTACLE_FREE) {
                if (g_insideStamp[n] != stamp) {
                    g_insideStamp[n] = stamp;
                    g_queue[size++] = static_cast<int16_t>(n);
                }
            } else if (value == OBSTACLE_BOX && g_boundaryStamp[n] != stamp) {
                if (count == limit) return -1;
                g_boundaryStamp[n] = stamp;
                list[count++] = static_cast<int16_t>(n);
            }
        }
    }
    // Boxes touching the area at a corner.
    for (int i = 0; i < Layout().boxCount && count < limit; ++i) {
        const int b = GetBox(state, i);
        if (b == 0) break;
        if (g_boundaryStamp[b] == stamp) continue;
        for (int l = 0; l < 4; ++l) {
            const int diagonal = b + st.dirStep[l] + st.dirStep[(l + 1) % 4];
            if (g_insideStamp[diagonal] == stamp) {
                g_boundaryStamp[b] = stamp;
                list[count++] = static_cast<int16_t>(b);
                break;
            }
        }
    }
    // At most corralBoxLimitNow boxes are used.
    return count;
}

bool CorralTest(int from, const BoxMove& move, StateTable& cache) {
    SolverState& st = Solver();
    // A box that left through the gate closes nothing.
    if (move.square < 0) return false;
    const int to = move.square;
    CorralRestore restore(from, to, move.state);
    // Apply the push.
    if (to != from) {
        st.obstacleMap[from] = OBSTACLE_FREE;
        st.obstacleMap[to] = OBSTACLE_BOX;
    }
    // A free neighbour of the box that the man cannot reach.
    int corralStart = -1;
    for (int k = 0; k < 4; ++k) {
        const int n = to + st.dirStep[k];
        if (st.obstacleMap[n] == OBSTACLE_FREE && move.reach[k] == 0) {
            corralStart = n;
            break;
        }
    }
    if (corralStart < 0) return false;
    // The boxes around the corral.
    const int boxes = FindCorralBoxes(corralStart, move.state, g_corralBoxes);
    if (boxes < 0) return false;
    // In the box area the square behind the gate may take a box.
    if (st.phase == 2) restore.OpenGate(st.gateSquare + st.dirStep[st.gateDir]);
    // A reduced position with the corral boxes only. The obstacleMap holds the
    // walls and the boxes of move.state; FindCorralBoxes stamped the corral boxes, so
    // the others come off without a pass over every square.
    restore.Reduce();
    const uint32_t stamp = g_stamp;
    for (int i = 0; i < Layout().boxCount; ++i) {
        const int q = GetBox(move.state, i);
        if (q == 0) break;
        if (g_boundaryStamp[q] != stamp) st.obstacleMap[q] = OBSTACLE_FREE;
    }
    assert(ReducedMapIsCorralOnly(boxes));
    g_corralFree.Build(st.obstacleMap);
    // Its start state.
    RowFlood(move.state->man, g_corralFree, g_corralReach);
    SearchState* s0 = InitRoot(CorralStartState(boxes), st.canonMan, 0);
    // Every corral box already on a goal.
    if (AllBoxesOnGoals(s0, boxes)) {
        s0->flags |= CORRAL_CACHED | CORRAL_SOLVABLE;
        if (cache.InsertOrFind(s0) != s0) RecycleState(s0);
        return false;
    }
    // A verdict of this run.
    if (const SearchState* known = cache.Find(s0)) {
        RecycleState(s0);
        return (known->flags & CORRAL_SOLVABLE) == 0;
    }
    // Local search over pushes of the corral boxes, breadth first.
    enum class Outcome { CLOSED, KNOWN_SOLVABLE, OPENED, TOO_MANY };
    Outcome outcome = Outcome::CLOSED;
    SearchState* found = nullptr;
    LocalPositions& local = g_localPositions;
    local.Begin();
    local.InsertOrFind(s0);
    int items = 0;
    g_items[items++] = s0;
    PlaceBoxes(s0, boxes, OBSTACLE_FREE);
    const int openReach = Layout().emptyReach - boxes;
    for (int i = 0; i < items && found == nullptr && outcome == Outcome::CLOSED; ++i) {
        SearchState* item = g_items[i];
        // The item's boxes and the man's reach.
        PlaceBoxes(item, boxes, OBSTACLE_BOX);
        RowFlood(item->man, g_corralFree, g_corralReach);
        // Every push of a corral box.
        for (int j = 0; j < boxes && outcome == Outcome::CLOSED; ++j) {
            const int b = GetBox(item, j);
            for (int d = 0; d < 4 && outcome == Outcome::CLOSED; ++d) {
                const int manSide = b + st.dirStep[d];
                const int t = b - st.dirStep[d];
                if (!g_corralReach.Reached(manSide)) continue;
                if (st.obstacleMap[t] != OBSTACLE_FREE || st.info[t].boxForbidden != 0) continue;
                st.obstacleMap[b] = OBSTACLE_FREE;
                st.obstacleMap[t] = OBSTACLE_BOX;
                if (FrozenDeadlock(t) || VolumeTest(t, true)) {
                    st.obstacleMap[t] = OBSTACLE_FREE;
                    st.obstacleMap[b] = OBSTACLE_BOX;
                    continue;
                }
                g_corralFree.Free(b);
                g_corralFree.Block(t);
                // A box pushed away from the man's area (t outside it) leaves that area
                // whole, so only what opens beyond the box's old square is flooded.
                if (g_corralReach.Reached(t))
                    RowFlood(b, g_corralFree, g_pushReach);
                else
                    RowFloodBeyond(g_corralReach, b, g_corralFree, g_pushReach);
                g_corralFree.Free(t);
                g_corralFree.Block(b);
                SearchState* s = PushedCorralState(item, boxes, b, t);
                s->man = static_cast<uint16_t>(st.canonMan);
                s->parent = item;
                s->cost = 0;
                s->flags = 0;
                HashState(s);
                if (g_pushReach.Count() == openReach || AllBoxesOnGoals(s, boxes)) {
                    outcome = Outcome::OPENED;
                    found = s;
                } else if (const SearchState* known = cache.Find(s)) {
                    if ((known->flags & CORRAL_SOLVABLE) != 0) {
                        outcome = Outcome::KNOWN_SOLVABLE;
                        found = s;
                    } else {
                        RecycleState(s);
                    }
                } else if (local.InsertOrFind(s) == s) {
                    if (items == CORRAL_LOCAL_LIMIT) {
                        RecycleState(s);
                        outcome = Outcome::TOO_MANY;
                    } else {
                        g_items[items++] = s;
                    }
                } else {
                    RecycleState(s);
                }
                st.obstacleMap[t] = OBSTACLE_FREE;
                st.obstacleMap[b] = OBSTACLE_BOX;
            }
        }
        // Take the item's boxes off again.
        PlaceBoxes(item, boxes, OBSTACLE_FREE);
    }
    // The verdict and what the cache learns.
    bool deadlock = false;
    switch (outcome) {
        case Outcome::CLOSED:
            deadlock = true;
            for (int i = 0; i < items; ++i) {
                SearchState* item = g_items[i];
                item->flags = (item->flags | CORRAL_CACHED | CORRAL_KEEP) & ~CORRAL_SOLVABLE;
                if (cache.InsertOrFind(item) != item) item->flags &= ~CORRAL_KEEP;
            }
            break;
        case Outcome::KNOWN_SOLVABLE:
            CacheSolvablePath(found, false, cache);
            break;
        case Outcome::OPENED:
            CacheSolvablePath(found, true, cache);
            break;
        case Outcome::TOO_MANY:
            break;
    }
    // Items the cache does not hold go back to the pool.
    for (int i = 0; i < items; ++i)
        if ((g_items[i]->flags & CORRAL_KEEP) == 0) RecycleState(g_items[i]);
    // The map, the gate square and the push are restored by `restore`.
    return deadlock;
}

bool InitialCheck() {
    SolverState& st = Solver();
    // A start box or a goal where no box may stand.
    for (int q = 0; q < st.N; ++q)
        if ((st.startBoxMap[q] != 0 || st.goalMap[q] != 0) && st.info[q].boxForbidden != 0)
            return false;
    // The start position against the forward volume sets.
    RebuildObstacles();
    if (OverCapacity(st.forwardVolumeSets)) return false;
    // The solved position against the backward volume sets.
    for (int q = 0; q < st.N; ++q)
        st.obstacleMap[q] = st.wallMap[q] != 0   ? OBSTACLE_WALL
                            : st.goalMap[q] != 0 ? OBSTACLE_BOX
                                                 : OBSTACLE_FREE;
    if (OverCapacity(st.backwardVolumeSets)) return false;
    // A start box frozen off its goal, or frozen into a cluster with one.
    RebuildObstacles();
    for (int q = 0; q < st.N; ++q)
        if (st.obstacleMap[q] == OBSTACLE_BOX && FrozenDeadlock(q)) return false;
    // Nothing proves the level unsolvable.
    return true;
}

}  // namespace hm
