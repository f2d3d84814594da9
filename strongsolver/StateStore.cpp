#include "strongsolver/StateStore.h"

#include <algorithm>
#include <cstring>

#include "strongsolver/LargePages.h"

namespace hm::strong {

StateStore::StateStore(int boxCount, Budget& budget) : stride_(boxCount + 1), budget_(budget) {
    // Small to begin with: most levels need few states, and clearing a large table for
    // each search was most of the time a small level took. The table doubles as it fills.
    const size_t slots = size_t{1} << 12;
    table_ = NewTable(slots);
    tableMask_ = slots - 1;
}

StateStore::~StateStore() {
    budget_.Give(counted_);
}

void StateStore::AddBlock() {
    const size_t records = size_t{1} << BLOCK_BITS;
    const size_t bytes = records * (stride_ * sizeof(uint16_t) + sizeof(StateHeader));
    budget_.Take(bytes);
    counted_ += bytes;
    records_.emplace_back(new uint16_t[records * stride_]);
    headers_.emplace_back(new StateHeader[records]);
}

std::unique_ptr<uint64_t[]> StateStore::NewTable(size_t slots) {
    const size_t bytes = slots * sizeof(uint64_t);
    budget_.Take(bytes);
    counted_ += bytes;
    std::unique_ptr<uint64_t[]> table(new uint64_t[slots]);
    AdviseLargePages(table.get(), bytes);
    std::fill(table.get(), table.get() + slots, 0);
    return table;
}

void StateStore::Grow() {
    const size_t size = tableMask_ + 1;
    const size_t slots = size * 2;
    std::unique_ptr<uint64_t[]> bigger = NewTable(slots);
    const uint64_t mask = slots - 1;
    for (size_t k = 0; k < size; ++k) {
        const uint64_t entry = table_[k];
        if (entry == 0) continue;
        uint64_t i = Header(static_cast<uint32_t>(entry) - 1).hash & mask;
        while (bigger[i] != 0) i = (i + 1) & mask;
        bigger[i] = entry;
    }
    budget_.Give(size * sizeof(uint64_t));
    counted_ -= size * sizeof(uint64_t);
    table_.swap(bigger);
    tableMask_ = mask;
}

bool StateStore::SameRecord(uint32_t index, const uint16_t* record) const {
    return std::memcmp(Record(index), record, stride_ * sizeof(uint16_t)) == 0;
}

namespace {

constexpr uint64_t HIGH_HALF = 0xFFFFFFFF00000000ull;

}  // namespace

uint64_t StateStore::Slot(const uint16_t* record, uint64_t hash) const {
    uint64_t i = hash & tableMask_;
    for (; table_[i] != 0; i = (i + 1) & tableMask_) {
        if ((table_[i] & HIGH_HALF) != (hash & HIGH_HALF)) continue;
        const uint32_t index = static_cast<uint32_t>(table_[i]) - 1;
        if (Header(index).hash == hash && SameRecord(index, record)) break;
    }
    return i;
}

uint32_t StateStore::Find(const uint16_t* record, uint64_t hash) const {
    const uint64_t entry = table_[Slot(record, hash)];
    return entry == 0 ? NONE : static_cast<uint32_t>(entry) - 1;
}

void StateStore::AppendLineage(uint32_t index, std::vector<const uint16_t*>& records) const {
    for (uint32_t s = index; s != NONE; s = Header(s).parent) records.push_back(Record(s));
}

uint32_t StateStore::Insert(const uint16_t* record, uint64_t hash, bool& added) {
    const uint64_t i = Slot(record, hash);
    if (table_[i] != 0) {
        added = false;
        return static_cast<uint32_t>(table_[i]) - 1;
    }
    if ((count_ & BLOCK_MASK) == 0) AddBlock();
    const uint32_t index = static_cast<uint32_t>(count_++);
    std::memcpy(&records_[index >> BLOCK_BITS][(index & BLOCK_MASK) * stride_], record,
                stride_ * sizeof(uint16_t));
    Header(index) = StateHeader{hash, NONE, NONE, 0, 0};
    table_[i] = (hash & HIGH_HALF) | (index + 1);
    added = true;
    // Load at most one half keeps probe runs short.
    if (static_cast<uint64_t>(count_) * 2 > tableMask_ + 1) Grow();
    return index;
}

}  // namespace hm::strong
