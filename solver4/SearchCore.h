#pragma once
// The machinery every Method4 search runs on: a compact record per search state taken
// from a block pool (no allocation per state), the key and priority orders, the visited
// table and the ordered open sets, the FIFO queue, the memory budget and the periodic
// progress step.
//
// One search runs at a time (the solver is not re-entrant), so the run's record layout
// and pool are process-wide, like the solver state they belong to.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <vector>

#include "solver4/SolverState.h"

namespace hm {

// SearchState flags.
constexpr uint32_t FORWARD = 0x1;           // forward side (from the start position)
constexpr uint32_t OPEN = 0x2;              // waiting in an open set
constexpr uint32_t FREEZE_CHECKED = 0x8;    // freeze test already passed for this box move
constexpr uint32_t CORRAL_CHECKED = 0x10;   // corral test already passed for this box move
constexpr uint32_t CORRAL_CACHED = 0x20;    // a corral configuration in the corral cache
constexpr uint32_t CORRAL_SOLVABLE = 0x40;  // cached corral known not to be a deadlock
constexpr uint32_t CORRAL_KEEP = 0x80;      // referenced by the corral cache: never recycle
constexpr uint32_t DEAD = 0x100;            // move-optimal search: known deadlock
constexpr int PUSH_SHIFT = 12;              // bits 12..31: pushes, in the move-counting searches

// One position as a search sees it. The record is followed in memory by `boxCount` box
// entries of the run's entry width (1 or 2 bytes), ascending square numbers, zero
// entries (boxes off the board in a goal-room phase) last. Two-byte entries are stored
// high byte first, so that comparing the entry bytes with memcmp gives the numeric
// order for both widths.
//
// Layout (64-bit): parent 8 | hash 4 | cost 4 | flags 4 | man 2 | boxes from offset 22.
struct SearchState {
    SearchState* parent;
    uint32_t hash;
    int32_t cost;
    uint32_t flags;
    uint16_t man;
};
constexpr size_t STATE_HEADER = offsetof(SearchState, man) + sizeof(uint16_t);
static_assert(STATE_HEADER == 22, "box entries start right after the man square");

// The record layout of the current run.
struct SearchLayout {
    int boxCount = 0;
    int entryWidth = 1;     // bytes per box entry
    size_t keyBytes = 0;    // boxCount * entryWidth
    size_t recordSize = 0;  // header + key, rounded up to pointer alignment
    int emptyReach = 0;     // walls-only reach of the man from manSquare (corral test)
};
// Inline for the same reason as Solver(): GetBox reads the entry width for every box.
extern SearchLayout g_searchLayout;
inline SearchLayout& Layout() {
    return g_searchLayout;
}

inline uint8_t* BoxKey(SearchState* s) {
    return reinterpret_cast<uint8_t*>(s) + STATE_HEADER;
}
inline const uint8_t* BoxKey(const SearchState* s) {
    return reinterpret_cast<const uint8_t*>(s) + STATE_HEADER;
}
inline int GetBox(const SearchState* s, int i) {
    const uint8_t* key = BoxKey(s);
    if (Layout().entryWidth == 1) return key[i];
    return (key[2 * i] << 8) | key[2 * i + 1];
}
inline void SetBox(SearchState* s, int i, int square) {
    uint8_t* key = BoxKey(s);
    if (Layout().entryWidth == 1) {
        key[i] = static_cast<uint8_t>(square);
    } else {
        key[2 * i] = static_cast<uint8_t>(square >> 8);
        key[2 * i + 1] = static_cast<uint8_t>(square);
    }
}

// One position reached while moving a single box: the box's square after the move (-1
// when it left the area through the gate), the state of that position, and where the
// man can stand beside the box afterwards (by direction).
struct BoxMove {
    int16_t square;
    SearchState* state;
    uint8_t reach[4];
};

// The entry width for a level: 1 byte when the largest interior square number,
// (height - 1) * width - 2, fits in a byte, else 2.
int EntryWidthFor(int width, int height);

// Memory budget of the searches. Linux overcommits and would kill the process instead
// of failing an allocation, so the pools and sets count their bytes and throw
// std::bad_alloc past the budget; the entry points turn that into -99.
class MemoryBudget {
public:
    static MemoryBudget& Instance();
    // Bytes allowed; 0 = the default limit.
    void SetLimit(int64_t bytes) { limit_ = bytes; }
    int64_t Limit() const;
    int64_t ChosenLimit() const { return limit_; }  // as set: 0 for the default
    // Three quarters of physical memory.
    static int64_t DefaultLimit();
    int64_t Used() const { return used_; }
    int64_t Peak() const { return peak_; }
    void ResetPeak() { peak_ = used_; }
    void Reserve(size_t bytes);  // throws std::bad_alloc past the limit
    // Throws std::bad_alloc when `bytes` more would pass the limit, without counting them:
    // for long-lived data built from outside input (an answer read or replayed) that
    // must not outgrow the memory the searches may use.
    void Check(size_t bytes) const;
    void Give(size_t bytes) { used_ -= static_cast<int64_t>(bytes); }

private:
    int64_t limit_ = 0;
    int64_t used_ = 0;
    int64_t peak_ = 0;
};

// Counted raw memory for the search structures.
void* AllocateCounted(size_t bytes);
void FreeCounted(void* memory, size_t bytes);

// The state pool of the current run: blocks of 4096 records and a free list threaded
// through the free records. Records are not cleared when handed out.
constexpr int POOL_BLOCK = 4096;
void BeginStatePool();
SearchState* NewState();
void RecycleState(SearchState* s);
void ReleaseStatePool();
bool StatePoolLive();
size_t StatePoolBytes();

// Releases the pool when a search leaves by any way, exceptions included.
class StatePoolScope {
public:
    StatePoolScope() { BeginStatePool(); }
    ~StatePoolScope() { ReleaseStatePool(); }
    StatePoolScope(const StatePoolScope&) = delete;
    StatePoolScope& operator=(const StatePoolScope&) = delete;
};

// A new record whose boxes are the box squares (value 2) of the obstacleMap in
// ascending order; padded with zero entries up to boxCount when padAlways is set or the
// goal-room phase is not 0. man, parent, cost, flags and hash are left to the caller.
SearchState* StateFromObstacles(bool padAlways);
// The record of the position of `parent` after its box on `from` went to `to`, built from
// the parent's entries instead of a scan of every square: the parent's boxes without
// `from` (a box entering at the gate is on no entry of the parent) and with `to` (none
// when `to` is 0: the box left through the gate), ascending, zero entries up to the box
// count. The same record StateFromObstacles builds from a map holding the parent's boxes
// with the push applied.
SearchState* PushedState(const SearchState* parent, int from, int to);
// obstacleMap := walls of wallMap, and 2 on every box of s.
void LoadState(const SearchState* s);
// Computes s->hash from the box entries and the man square; returns s.
SearchState* HashState(SearchState* s);

// Fills the header of a record that starts a search, or is one of its goal states: no
// parent, cost 0, the man on `man`, the given flags; then hashes it. Returns s.
inline SearchState* InitRoot(SearchState* s, int man, uint32_t flags) {
    s->man = static_cast<uint16_t>(man);
    s->parent = nullptr;
    s->cost = 0;
    s->flags = flags;
    return HashState(s);
}

inline SearchState* CopyState(const SearchState* s) {
    SearchState* copy = NewState();
    std::memcpy(copy, s, Layout().recordSize);
    return copy;
}

// Key order: hash, then man, then the box entries. Equal exactly when man and boxes are.
int CompareStateKey(const SearchState* a, const SearchState* b);
// Priority order: cost, then key order.
int ComparePriority(const SearchState* a, const SearchState* b);

// Pool allocator for the nodes of the ordered sets: blocks of 4096 nodes, counted
// against the memory budget, freed when the set goes.
template <class T>
class NodePoolAllocator {
public:
    using value_type = T;
    struct Pool {
        struct FreeNode {
            FreeNode* next;
        };
        static constexpr size_t NODE = sizeof(T) > sizeof(FreeNode*) ? sizeof(T)
                                                                     : sizeof(FreeNode*);
        std::vector<void*> blocks;
        FreeNode* free = nullptr;
        ~Pool() {
            for (void* block : blocks) FreeCounted(block, NODE * POOL_BLOCK);
        }
        T* Take() {
            if (free == nullptr) {
                char* block = static_cast<char*>(AllocateCounted(NODE * POOL_BLOCK));
                try {
                    blocks.push_back(block);
                } catch (...) {
                    FreeCounted(block, NODE * POOL_BLOCK);
                    throw;
                }
                for (int i = 0; i < POOL_BLOCK; ++i) {
                    auto* node = reinterpret_cast<FreeNode*>(block + NODE * static_cast<size_t>(i));
                    node->next = free;
                    free = node;
                }
            }
            FreeNode* node = free;
            free = node->next;
            return reinterpret_cast<T*>(node);
        }
        void Give(T* p) {
            auto* node = reinterpret_cast<FreeNode*>(p);
            node->next = free;
            free = node;
        }
    };

    NodePoolAllocator() : pool_(std::make_shared<Pool>()) {}
    template <class U>
    NodePoolAllocator(const NodePoolAllocator<U>&) : pool_(std::make_shared<Pool>()) {}

    T* allocate(size_t n) {
        if (n != 1) {
            return static_cast<T*>(AllocateCounted(n * sizeof(T)));
        }
        return pool_->Take();
    }
    void deallocate(T* p, size_t n) {
        if (n != 1) {
            FreeCounted(p, n * sizeof(T));
            return;
        }
        pool_->Give(p);
    }
    bool operator==(const NodePoolAllocator& other) const { return pool_ == other.pool_; }

private:
    std::shared_ptr<Pool> pool_;
};

struct PriorityLess {
    bool operator()(const SearchState* a, const SearchState* b) const {
        return ComparePriority(a, b) < 0;
    }
};

// An open set: states ordered by cost, then key. Elements are never equal twice.
class OpenSet {
public:
    // Inserts s, or returns the equal element already present.
    SearchState* InsertOrFind(SearchState* s) { return *set_.insert(s).first; }
    // Removes the element equal to s; returns it, or null when there was none.
    SearchState* RemoveState(SearchState* s);
    SearchState* Smallest() const { return set_.empty() ? nullptr : *set_.begin(); }
    SearchState* Largest() const { return set_.empty() ? nullptr : *set_.rbegin(); }
    SearchState* TakeSmallest();
    SearchState* TakeLargest();
    size_t Count() const { return set_.size(); }

private:
    std::set<SearchState*, PriorityLess, NodePoolAllocator<SearchState*>> set_;
};

// A visited table (also the corral cache): insert-or-find by key, open addressing with
// linear probing on the state's own hash. Grows by doubling (counted memory). It owns
// its slots, so it is neither copied nor moved.
class StateTable {
public:
    StateTable() = default;
    ~StateTable();
    StateTable(const StateTable&) = delete;
    StateTable& operator=(const StateTable&) = delete;

    // Inserts s (hashed), or returns the equal element already present.
    SearchState* InsertOrFind(SearchState* s);
    // The equal element, or null.
    SearchState* Find(const SearchState* s) const;
    // Removes the element equal to s; returns it, or null when there was none.
    SearchState* RemoveState(const SearchState* s);
    size_t Count() const { return count_; }
    size_t Bytes() const { return capacity_ * sizeof(SearchState*); }

    template <class F>
    void ForEach(F&& visit) const {
        for (size_t i = 0; i < capacity_; ++i)
            if (slots_[i] != nullptr) visit(slots_[i]);
    }

private:
    // The high bits of a multiplicative hash: the low bits of the state hash follow the
    // last box entries and the man square only, and would crowd the probe runs.
    size_t Slot(uint32_t hash) const {
        return static_cast<size_t>((uint64_t{hash} * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    void Grow();

    SearchState** slots_ = nullptr;
    size_t capacity_ = 0;
    size_t count_ = 0;
    int shift_ = 64;  // 64 - log2(capacity_)
};

// FIFO queue of states (a ring buffer that grows by doubling). It owns its ring, so it
// is neither copied nor moved: a copy would free the ring twice.
class StateQueue {
public:
    StateQueue() = default;
    ~StateQueue();
    StateQueue(const StateQueue&) = delete;
    StateQueue& operator=(const StateQueue&) = delete;
    void Append(SearchState* s);
    SearchState* Take();
    size_t Count() const { return count_; }
    bool Empty() const { return count_ == 0; }

private:
    SearchState** ring_ = nullptr;
    size_t capacity_ = 0;
    size_t head_ = 0;
    size_t count_ = 0;
};

// The periodic step of every search: once per 4987 states it pumps the user
// interface, reads and clears the cancel request (true = stop, result 12), and writes
// the kind's progress line. Each kind remembers its last bucket for the whole program.
// Between those steps it reads the stop request every 64 states, so that a time limit
// ends a search on a large level within a fraction of a second; the reads change no
// search.
enum class SearchKind { PLAIN = 0, BEST_PUSH = 1, BEST_PUSH_BEST_MOVE = 2, BEST_MOVE = 3 };
constexpr int PROGRESS_INTERVAL = 4987;
bool ProgressStep(SearchKind kind, int64_t count, int shownCost);
// The stop request of the current run (ProgressCancelRequested), kept once read until
// the next SolverSetup: for long computations outside the searches.
bool SolveStopRequested();
// Back to the program-start buckets (-1); for tests.
void ResetProgressBuckets();

}  // namespace hm
