#include "solver4/SearchCore.h"

#include <unistd.h>

#include <cstdlib>

#include "framework/Language.h"
#include "framework/Progress.h"
#include "solver4/SolverState.h"

namespace hm {

SearchLayout g_searchLayout;

// A 20 by 13 board gives 12 * 20 - 2 = 238 and one byte; 20 by 14 gives 258 and needs two.
int EntryWidthFor(int width, int height) {
    return (height - 1) * width - 2 <= 255 ? 1 : 2;
}

// ---------------------------------------------------------------------------------------
// Memory budget

MemoryBudget& MemoryBudget::Instance() {
    static MemoryBudget budget;
    return budget;
}

int64_t MemoryBudget::Limit() const {
    return limit_ > 0 ? limit_ : DefaultLimit();
}

// Falls back to 4 GiB when sysconf cannot tell. Dividing before multiplying keeps the intermediate
// value small.
int64_t MemoryBudget::DefaultLimit() {
    long pages = ::sysconf(_SC_PHYS_PAGES);
    long pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return int64_t{1} << 32;
    return static_cast<int64_t>(pages) * pageSize / 4 * 3;
}

// Tests before counting, so a throw leaves the counters as they were. Landing exactly on the limit
// is allowed.
void MemoryBudget::Reserve(size_t bytes) {
    if (used_ + static_cast<int64_t>(bytes) > Limit()) throw std::bad_alloc();
    used_ += static_cast<int64_t>(bytes);
    if (used_ > peak_) peak_ = used_;
}

void MemoryBudget::Check(size_t bytes) const {
    if (used_ + static_cast<int64_t>(bytes) > Limit()) throw std::bad_alloc();
}

// Reserves first, so a request over budget never reaches malloc; if malloc itself fails, the
// reservation is handed back before the throw.
void* AllocateCounted(size_t bytes) {
    MemoryBudget::Instance().Reserve(bytes);
    void* memory = std::malloc(bytes);
    if (memory == nullptr) {
        MemoryBudget::Instance().Give(bytes);
        throw std::bad_alloc();
    }
    return memory;
}

// `bytes` must equal the size given at allocation, or the count drifts. Null returns early, which
// lets a table or queue that never grew be destroyed.
void FreeCounted(void* memory, size_t bytes) {
    if (memory == nullptr) return;
    std::free(memory);
    MemoryBudget::Instance().Give(bytes);
}

// ---------------------------------------------------------------------------------------
// State pool

namespace {

// Overlays the first bytes of a free record, so the link costs no extra memory but overwrites
// `parent`.
struct FreeRecord {
    FreeRecord* next;
};

struct StatePool {
    std::vector<char*> blocks;
    FreeRecord* free = nullptr;
    bool live = false;
};

StatePool& Pool() {
    static StatePool pool;
    return pool;
}

// Computed from the current layout, not stored per block: recordSize must not change while any
// block is held.
size_t BlockBytes() {
    return Layout().recordSize * POOL_BLOCK;
}

}  // namespace

void BeginStatePool() {
    // Must precede the layout changes below, because old blocks are uncounted using the old record
    // size.
    ReleaseStatePool();
    SearchLayout& layout = Layout();
    const SolverState& st = Solver();
    layout.boxCount = st.boxCount;
    layout.entryWidth = EntryWidthFor(st.W, st.H);
    layout.keyBytes = static_cast<size_t>(layout.boxCount * layout.entryWidth);
    // With 8-byte alignment, 10 one-byte boxes give 22 + 10 = 32 and stay at 32; 11 give 33 and
    // round up to 40. The rounding keeps every record in a block aligned for its pointer.
    size_t size = STATE_HEADER + layout.keyBytes;
    layout.recordSize =
        (size + alignof(SearchState) - 1) / alignof(SearchState) * alignof(SearchState);
    Pool().live = true;
}

SearchState* NewState() {
    StatePool& pool = Pool();
    if (pool.free == nullptr) {
        // Growing the vector first means the push_back below cannot throw and leak a freshly
        // allocated block.
        pool.blocks.reserve(pool.blocks.size() + 1);
        char* block = static_cast<char*>(AllocateCounted(BlockBytes()));
        pool.blocks.push_back(block);
        const size_t size = Layout().recordSize;
        for (int i = 0; i < POOL_BLOCK; ++i) {
            auto* record = reinterpret_cast<FreeRecord*>(block + size * static_cast<size_t>(i));
            record->next = pool.free;
            pool.free = record;
        }
    }
    FreeRecord* record = pool.free;
    pool.free = record->next;
    return reinterpret_cast<SearchState*>(record);
}

// The record must no longer be in any set, table, queue or parent chain: its link is overwritten
// now and the rest on reuse. Memory goes back to the free list, not to the system.
void RecycleState(SearchState* s) {
    auto* record = reinterpret_cast<FreeRecord*>(s);
    record->next = Pool().free;
    Pool().free = record;
}

void ReleaseStatePool() {
    StatePool& pool = Pool();
    for (char* block : pool.blocks) FreeCounted(block, BlockBytes());
    pool.blocks.clear();
    pool.blocks.shrink_to_fit();
    pool.free = nullptr;
    pool.live = false;
}

bool StatePoolLive() {
    return Pool().live;
}

size_t StatePoolBytes() {
    return Pool().blocks.size() * BlockBytes();
}

// The ascending scan yields sorted entries. The map may hold at most boxCount boxes, as SetBox
// checks no bound. Without padding, the map must hold exactly boxCount, since leftover entries
// keep old bytes that would enter the hash and key.
SearchState* StateFromObstacles(bool padAlways) {
    const SolverState& st = Solver();
    SearchState* s = NewState();
    int count = 0;
    for (int q = 0; q < st.N; ++q)
        if (st.obstacleMap[q] == OBSTACLE_BOX) SetBox(s, count++, q);
    if (padAlways || st.phase != 0)
        for (int i = count; i < Layout().boxCount; ++i) SetBox(s, i, 0);
    return s;
}

namespace {

// PushedState over entries of one width. The width is a template argument and the
// entries are read and written as bytes here: through SetBox every entry written would
// read the layout's entry width again (a byte store may change it, as far as the
// compiler knows), a load and a branch per entry.
template <int WIDTH>
void PushedEntries(const uint8_t* in, uint8_t* out, int boxes, int from, int to) {
    auto read = [&](int i) {
        if constexpr (WIDTH == 1) return static_cast<int>(in[i]);
        return (in[2 * i] << 8) | in[2 * i + 1];
    };
    auto write = [&](int i, int square) {
        if constexpr (WIDTH == 1) {
            out[i] = static_cast<uint8_t>(square);
        } else {
            out[2 * i] = static_cast<uint8_t>(square >> 8);
            out[2 * i + 1] = static_cast<uint8_t>(square);
        }
    };
    // Merges `to` into the sorted entries in one pass. From 5, 9, 14, 0, moving 14 to 7 writes 5,
    // 7, then 9, and the tail becomes 0. Setting `to` to 0 marks it as placed; if no larger entry
    // turns up, it is appended after the loop.
    int count = 0;
    for (int i = 0; i < boxes; ++i) {
        const int q = read(i);
        if (q == 0) break;
        if (q == from) continue;
        if (to > 0 && to < q) {
            write(count++, to);
            to = 0;
        }
        write(count++, q);
    }
    if (to > 0) write(count++, to);
    // Pool records arrive with old contents, and hashing and memcmp cover the full key, so the
    // unused tail must be zeroed.
    std::memset(out + count * WIDTH, 0, static_cast<size_t>((boxes - count) * WIDTH));
}

}  // namespace

SearchState* PushedState(const SearchState* parent, int from, int to) {
    SearchState* s = NewState();
    const SearchLayout& layout = Layout();
    if (layout.entryWidth == 1)
        PushedEntries<1>(BoxKey(parent), BoxKey(s), layout.boxCount, from, to);
    else
        PushedEntries<2>(BoxKey(parent), BoxKey(s), layout.boxCount, from, to);
    return s;
}

void LoadState(const SearchState* s) {
    SolverState& st = Solver();
    // Rebuilds every square, which also wipes the boxes of whatever position was loaded before.
    for (int q = 0; q < st.N; ++q) st.obstacleMap[q] = st.wallMap[q] != 0 ? OBSTACLE_WALL : 0;
    for (int i = 0; i < Layout().boxCount; ++i) {
        int q = GetBox(s, i);
        if (q == 0) break;
        st.obstacleMap[q] = OBSTACLE_BOX;
    }
}

// Run again after any change to man or boxes. The result depends on entry order: boxes 5 and 9
// with man 7 give 5, then 5 * 8 + 9 = 49, then 49 * 8 + 7 = 399.
SearchState* HashState(SearchState* s) {
    uint32_t h = 0;
    const int count = Layout().boxCount;
    for (int i = 0; i < count; ++i) h = std::rotl(h, 3) + static_cast<uint32_t>(GetBox(s, i));
    s->hash = std::rotl(h, 3) + s->man;
    return s;
}

int CompareStateKey(const SearchState* a, const SearchState* b) {
    if (a == b) return 0;
    if (a->hash != b->hash) return a->hash < b->hash ? -1 : 1;
    if (a->man != b->man) return static_cast<int>(a->man) - static_cast<int>(b->man);
    return std::memcmp(BoxKey(a), BoxKey(b), Layout().keyBytes);
}

// Cost, hash, man and boxes must stay fixed while a state sits in an OpenSet, or the tree's order
// breaks; take it out, change it, then insert it again.
int ComparePriority(const SearchState* a, const SearchState* b) {
    if (a == b) return 0;
    if (a->cost != b->cost) return a->cost < b->cost ? -1 : 1;
    return CompareStateKey(a, b);
}

// ---------------------------------------------------------------------------------------
// Open sets

SearchState* OpenSet::RemoveState(SearchState* s) {
    auto it = set_.find(s);
    if (it == set_.end()) return nullptr;
    SearchState* found = *it;
    set_.erase(it);
    return found;
}

SearchState* OpenSet::TakeSmallest() {
    if (set_.empty()) return nullptr;
    SearchState* s = *set_.begin();
    set_.erase(set_.begin());
    return s;
}

SearchState* OpenSet::TakeLargest() {
    if (set_.empty()) return nullptr;
    auto last = std::prev(set_.end());
    SearchState* s = *last;
    set_.erase(last);
    return s;
}

// ---------------------------------------------------------------------------------------
// Visited tables

namespace {
// Ignores cost, unlike the open set order: a position reached at another cost still counts as the
// same one.
inline bool SameKey(const SearchState* a, const SearchState* b) {
    return a->hash == b->hash && a->man == b->man &&
           std::memcmp(BoxKey(a), BoxKey(b), Layout().keyBytes) == 0;
}
}  // namespace

// Frees the slot array only; the states belong to the pool.
StateTable::~StateTable() {
    FreeCounted(slots_, capacity_ * sizeof(SearchState*));
}

void StateTable::Grow() {
    size_t newCapacity = capacity_ == 0 ? 4096 : capacity_ * 2;
    // Allocated before any member changes, so a throw leaves the table usable. Old and new arrays
    // are both counted until the old one is freed.
    auto** fresh = static_cast<SearchState**>(AllocateCounted(newCapacity * sizeof(SearchState*)));
    std::memset(fresh, 0, newCapacity * sizeof(SearchState*));
    SearchState** old = slots_;
    size_t oldCapacity = capacity_;
    slots_ = fresh;
    capacity_ = newCapacity;
    // Capacity stays a power of two, as the probe masks require. For 4096 the shift is 52, leaving
    // 12 bits of slot index.
    shift_ = 64 - std::countr_zero(newCapacity);
    for (size_t i = 0; i < oldCapacity; ++i) {
        SearchState* s = old[i];
        if (s == nullptr) continue;
        // Home slots depend on the shift, so each state is placed anew. No equality test is
        // needed, since the members are already distinct.
        size_t slot = Slot(s->hash);
        while (slots_[slot] != nullptr) slot = (slot + 1) & (capacity_ - 1);
        slots_[slot] = s;
    }
    FreeCounted(old, oldCapacity * sizeof(SearchState*));
}

// A capacity of 4096 holds 2048 states; the next call doubles it, even if its state turns out to
// be present. The free slots this guarantees are what end every probe loop.
SearchState* StateTable::InsertOrFind(SearchState* s) {
    // Keep the load below one half: probes stay short.
    if ((count_ + 1) * 2 > capacity_) Grow();
    size_t slot = Slot(s->hash);
    for (;;) {
        SearchState* present = slots_[slot];
        if (present == nullptr) break;
        if (present == s || SameKey(present, s)) return present;
        slot = (slot + 1) & (capacity_ - 1);
    }
    slots_[slot] = s;
    ++count_;
    return s;
}

SearchState* StateTable::Find(const SearchState* s) const {
    // Before the first growth there is no array to probe, and the shift of 64 would be undefined.
    if (capacity_ == 0) return nullptr;
    size_t slot = Slot(s->hash);
    for (;;) {
        SearchState* present = slots_[slot];
        if (present == nullptr) return nullptr;
        if (present == s || SameKey(present, s)) return present;
        slot = (slot + 1) & (capacity_ - 1);
    }
}

SearchState* StateTable::RemoveState(const SearchState* s) {
    if (capacity_ == 0) return nullptr;
    const size_t mask = capacity_ - 1;
    size_t slot = Slot(s->hash);
    for (;;) {
        SearchState* present = slots_[slot];
        if (present == nullptr) return nullptr;
        if (present == s || SameKey(present, s)) break;
        slot = (slot + 1) & mask;
    }
    // Simply emptying the slot would cut the probe run, and Find would miss members stored beyond
    // it.
    SearchState* removed = slots_[slot];
    // Backward-shift deletion: move later members of the probe run into the hole.
    size_t hole = slot;
    size_t next = (hole + 1) & mask;
    while (slots_[next] != nullptr) {
        // With the hole at 10 and a member at 12, home 9 gives 3 >= 2 and the member moves; home
        // 11 gives 1 < 2 and it stays, because slot 10 lies before its home. Masking keeps the
        // distances right when a run wraps past the end.
        size_t home = Slot(slots_[next]->hash);
        // The member may fill the hole when its home lies at or before the hole along
        // its probe run.
        if (((next - home) & mask) >= ((next - hole) & mask)) {
            slots_[hole] = slots_[next];
            hole = next;
        }
        next = (next + 1) & mask;
    }
    slots_[hole] = nullptr;
    --count_;
    return removed;
}

// ---------------------------------------------------------------------------------------
// FIFO queue

StateQueue::~StateQueue() {
    FreeCounted(ring_, capacity_ * sizeof(SearchState*));
}

void StateQueue::Append(SearchState* s) {
    if (count_ == capacity_) {
        size_t newCapacity = capacity_ == 0 ? 4096 : capacity_ * 2;
        auto** fresh =
            static_cast<SearchState**>(AllocateCounted(newCapacity * sizeof(SearchState*)));
        // Unrolls the ring so the oldest state lands at index 0; positions taken modulo the old
        // capacity would be wrong under the new one. On first use count_ is 0, so the modulo by
        // zero capacity is never evaluated.
        for (size_t i = 0; i < count_; ++i) fresh[i] = ring_[(head_ + i) % capacity_];
        FreeCounted(ring_, capacity_ * sizeof(SearchState*));
        ring_ = fresh;
        capacity_ = newCapacity;
        head_ = 0;
    }
    ring_[(head_ + count_) % capacity_] = s;
    ++count_;
}

SearchState* StateQueue::Take() {
    if (count_ == 0) return nullptr;
    SearchState* s = ring_[head_];
    head_ = (head_ + 1) % capacity_;
    --count_;
    return s;
}

// ---------------------------------------------------------------------------------------
// Progress

namespace {
// Indexed by SearchKind. Starting at -1 makes bucket 0 differ, so a kind's first call reports.
int64_t g_lastBucket[4] = {-1, -1, -1, -1};
}

void ResetProgressBuckets() {
    for (auto& bucket : g_lastBucket) bucket = -1;
}

bool SolveStopRequested() {
    SolverState& st = Solver();
    if (!st.stopRequested && ProgressCancelRequested()) st.stopRequested = true;
    return st.stopRequested;
}

bool ProgressStep(SearchKind kind, int64_t count, int shownCost) {
    SolverState& st = Solver();
    if (st.stopRequested) return true;
    int64_t bucket = count / PROGRESS_INTERVAL;
    int64_t& last = g_lastBucket[static_cast<int>(kind)];
    if (bucket == last) {
        if (--st.stopCheckCountdown > 0) return false;
        st.stopCheckCountdown = 64;
        return SolveStopRequested();
    }
    last = bucket;
    const MemoryBudget& budget = MemoryBudget::Instance();
    ProgressReportWork(count, budget.Used(), budget.Limit());
    ProgressPump();
    if (SolveStopRequested()) return true;
    long long shown = count;
    switch (kind) {
        case SearchKind::PLAIN:
            ProgressAddLine(Format(Pick("%lld states examined.", "已经检查了%lld个状态。"), shown));
            break;
        case SearchKind::BEST_PUSH:
        case SearchKind::BEST_PUSH_BEST_MOVE:
            ProgressAddLine(
                Format(Pick("%lld states examined(push=%d).", "已经检查了%lld个状态(%d推动)。"),
                       shown, shownCost));
            break;
        case SearchKind::BEST_MOVE:
            ProgressAddLine(
                Format(Pick("%lld states examined(move=%d).", "已经检查了%lld个状态(%d移动)。"),
                       shown, shownCost));
            break;
    }
    return false;
}

}  // namespace hm
