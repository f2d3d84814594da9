#pragma once
// The states of one search: a record per state (the man's normalised square, then the
// box squares in ascending order, 16 bits each), a header per state (hash, parent,
// pushes so far, the link of its open list, moves no advisor suggested) and an open-addressing
// table that finds a state by its contents. Records live in fixed blocks, so growing never moves
// them and never copies the whole store; every block and the table are counted in the budget.

#include <cstdint>
#include <memory>
#include <vector>

#include "strongsolver/Budget.h"

namespace hm::strong {

struct StateHeader {
    uint64_t hash;
    uint32_t parent;  // NONE for the start
    uint32_t nextOpen;
    uint32_t pushes;
    uint32_t unadvised;  // moves here no advisor suggested (searches by feature cells)
};
static_assert(sizeof(StateHeader) == 24, "state header layout");

class StateStore {
public:
    static constexpr uint32_t NONE = 0xFFFFFFFF;

    StateStore(int boxCount, Budget& budget);
    ~StateStore();
    StateStore(const StateStore&) = delete;
    StateStore& operator=(const StateStore&) = delete;

    int64_t Size() const { return count_; }
    const uint16_t* Record(uint32_t index) const {
        return &records_[index >> BLOCK_BITS][(index & BLOCK_MASK) * stride_];
    }
    StateHeader& Header(uint32_t index) {
        return headers_[index >> BLOCK_BITS][index & BLOCK_MASK];
    }
    const StateHeader& Header(uint32_t index) const {
        return headers_[index >> BLOCK_BITS][index & BLOCK_MASK];
    }

    // Starts fetching the table slot where a state with this hash is looked up first.
    void Prefetch(uint64_t hash) const {
#if defined(__GNUC__)
        __builtin_prefetch(&table_[hash & tableMask_]);
#else
        (void)hash;
#endif
    }

    // The state with this record and hash, or NONE.
    uint32_t Find(const uint16_t* record, uint64_t hash) const;

    // The records of `index` and its ancestors, from `index` to the first stored state.
    void AppendLineage(uint32_t index, std::vector<const uint16_t*>& records) const;

    // Finds the state with this record and hash, or stores it; `added` tells which.
    // Throws std::bad_alloc past the budget.
    uint32_t Insert(const uint16_t* record, uint64_t hash, bool& added);

private:
    static constexpr int BLOCK_BITS = 16;
    static constexpr uint32_t BLOCK_MASK = (1u << BLOCK_BITS) - 1;

    void AddBlock();
    void Grow();
    // A cleared table of `slots` entries, counted in the budget.
    std::unique_ptr<uint64_t[]> NewTable(size_t slots);
    bool SameRecord(uint32_t index, const uint16_t* record) const;
    // The table slot holding the state with this record and hash, or the empty slot
    // where it would go.
    uint64_t Slot(const uint16_t* record, uint64_t hash) const;

    const int stride_;
    Budget& budget_;
    std::vector<std::unique_ptr<uint16_t[]>> records_;
    std::vector<std::unique_ptr<StateHeader[]>> headers_;
    // Per slot the state index + 1 in the low half (0 = empty) and the high half of the
    // state's hash in the high half, so that most slots of a probe are told apart
    // without reading the state.
    std::unique_ptr<uint64_t[]> table_;
    uint64_t tableMask_ = 0;
    int64_t count_ = 0;
    size_t counted_ = 0;
};

}  // namespace hm::strong
