// The visited table (and corral cache) and the state queue against standard containers:
// hashes forced to collide so that probe runs are long and interleave, enough records
// for several doublings, deletions inside the runs, and a queue that grows while its
// ring has wrapped.

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <map>
#include <random>
#include <type_traits>
#include <vector>

#include "SolverFixture.h"
#include "solver4/SearchCore.h"

namespace hm {
namespace {

// Both own raw memory: a copy would free it twice, so neither may be copied or moved.
static_assert(!std::is_copy_constructible_v<StateTable> && !std::is_copy_assignable_v<StateTable>);
static_assert(!std::is_move_constructible_v<StateTable> && !std::is_move_assignable_v<StateTable>);
static_assert(!std::is_copy_constructible_v<StateQueue> && !std::is_copy_assignable_v<StateQueue>);
static_assert(!std::is_move_constructible_v<StateQueue> && !std::is_move_assignable_v<StateQueue>);

enum class Hashing { ONE, SIXTEEN, OWN };

struct TableCase {
    const char* name;
    Hashing hashing;
    int height;       // 10: one-byte entries; 40: two-byte entries
    bool corralKeys;  // two boxes and a zero entry, as the corral cache's records
    int keys;         // distinct keys drawn from
    int operations;
    size_t leastSlots;  // the table must have grown to at least this many slots
};

using Key = std::array<int, 4>;  // man, three box entries

class SearchTablesTest : public test::SolverFixture {
protected:
    void Shape(int height) {
        BoardWidth = 10;
        BoardHeight = height;
        Solver().W = 10;
        Solver().H = height;
        Solver().N = 10 * height;
        Solver().boxCount = 3;
        Solver().phase = 0;
    }

    // Key number i: a man square and ascending box entries (the last a zero entry for
    // the corral records); distinct for every key number the cases use.
    static Key KeyOf(int i, const TableCase& c) {
        const int man = i % 400;
        const int b0 = 1 + (i / 400) % 90;
        return {man, b0, b0 + 2, c.corralKeys ? 0 : b0 + 5};
    }

    // A record of the key, hashed as the case forces.
    static SearchState* Record(int i, const TableCase& c) {
        const Key key = KeyOf(i, c);
        SearchState* s = NewState();
        s->man = static_cast<uint16_t>(key[0]);
        s->parent = nullptr;
        s->cost = 0;
        s->flags = 0;
        for (int b = 0; b < 3; ++b) SetBox(s, b, key[static_cast<size_t>(b) + 1]);
        HashState(s);
        if (c.hashing == Hashing::ONE) s->hash = 0x5EED;
        if (c.hashing == Hashing::SIXTEEN) s->hash = static_cast<uint32_t>(i % 16) * 0x9E3779B1u;
        return s;
    }

    // Every key of the reference is found as the very record stored, and the table
    // holds nothing else.
    static void ExpectSameContents(const StateTable& table, const std::map<int, SearchState*>& ref,
                                   const TableCase& c, int operation) {
        ASSERT_EQ(table.Count(), ref.size()) << c.name << " after operation " << operation;
        for (const auto& [i, stored] : ref) {
            SearchState* probe = Record(i, c);
            ASSERT_EQ(table.Find(probe), stored)
                << c.name << ": key " << i << " lost after operation " << operation;
            RecycleState(probe);
        }
        size_t visited = 0;
        table.ForEach([&](SearchState* s) {
            ++visited;
            const int i = static_cast<int>(s->cost);  // the key number is kept in cost
            auto it = ref.find(i);
            ASSERT_TRUE(it != ref.end() && it->second == s) << c.name << ": a stray record";
        });
        EXPECT_EQ(visited, ref.size()) << c.name;
    }
};

TEST_F(SearchTablesTest, VisitedTableAgreesWithAMapThroughCollisionsGrowthAndDeletions) {
    const TableCase cases[] = {
        {"every key on one hash", Hashing::ONE, 10, false, 500, 3000, 4096},
        {"sixteen hashes, growing twice", Hashing::SIXTEEN, 10, false, 6000, 24000, 16384},
        {"own hashes, two-byte entries, growing four times", Hashing::OWN, 40, false, 30000, 80000,
         65536},
        {"corral records, sixteen hashes", Hashing::SIXTEEN, 10, true, 3000, 12000, 8192},
    };
    for (const TableCase& c : cases) {
        Shape(c.height);
        const int64_t before = MemoryBudget::Instance().Used();
        {
            StatePoolScope pool;
            std::mt19937 random(1216);
            StateTable table;
            std::map<int, SearchState*> ref;
            size_t mostSlots = 0;
            const int checks = c.operations / 6;
            for (int op = 1; op <= c.operations; ++op) {
                const int i = static_cast<int>(random() % static_cast<unsigned>(c.keys));
                SearchState* s = Record(i, c);
                s->cost = i;
                // Inserts three times out of four until the last quarter, which deletes
                // three times out of four: the table fills, grows, then empties.
                const bool late = op > c.operations * 3 / 4;
                const bool remove = (random() % 4 == 0) != late;
                if (remove) {
                    SearchState* removed = table.RemoveState(s);
                    auto it = ref.find(i);
                    ASSERT_EQ(removed, it == ref.end() ? nullptr : it->second)
                        << c.name << ": removing key " << i << " at operation " << op;
                    if (removed != nullptr) {
                        ref.erase(it);
                        RecycleState(removed);
                    }
                    RecycleState(s);
                } else {
                    SearchState* found = table.InsertOrFind(s);
                    auto [it, inserted] = ref.emplace(i, s);
                    ASSERT_EQ(found, it->second) << c.name << ": inserting key " << i;
                    if (!inserted) RecycleState(s);
                }
                mostSlots = std::max(mostSlots, table.Bytes() / sizeof(SearchState*));
                if (op % checks == 0) ExpectSameContents(table, ref, c, op);
                if (::testing::Test::HasFatalFailure()) return;
            }
            for (auto it = ref.begin(); it != ref.end(); it = ref.erase(it)) {
                SearchState* probe = Record(it->first, c);
                ASSERT_EQ(table.RemoveState(probe), it->second) << c.name;
                RecycleState(probe);
            }
            ExpectSameContents(table, ref, c, c.operations + 1);
            EXPECT_GE(mostSlots, c.leastSlots) << c.name;
        }
        EXPECT_EQ(MemoryBudget::Instance().Used(), before) << c.name << ": memory not given back";
    }
}

TEST_F(SearchTablesTest, StateQueueKeepsOrderWhenItGrowsWithAWrappedRing) {
    // The queue stores pointers without reading them: distinct addresses are enough.
    std::vector<SearchState> records(40000);
    const int64_t before = MemoryBudget::Instance().Used();
    {
        StateQueue queue;
        EXPECT_TRUE(queue.Empty());
        EXPECT_EQ(queue.Take(), nullptr);
        std::deque<SearchState*> ref;
        size_t next = 0;
        auto append = [&](int n) {
            for (int k = 0; k < n; ++k) {
                queue.Append(&records[next]);
                ref.push_back(&records[next++]);
            }
        };
        auto take = [&](int n) {
            for (int k = 0; k < n; ++k) {
                ASSERT_EQ(queue.Take(), ref.front()) << "taking after " << next << " appended";
                ref.pop_front();
            }
        };
        // Fill the first ring, move its head well in, wrap the tail around and grow
        // while wrapped; then the same again at the doubled size.
        append(3000);
        take(2500);
        append(3500);  // 4000 queued: the tail has wrapped past the ring's end
        append(200);   // the ring is full: it grows while wrapped
        take(3000);
        append(7000);  // wraps the 8192 ring and grows it again
        EXPECT_EQ(queue.Count(), ref.size());
        // Random mixes of both at the sizes reached.
        std::mt19937 random(7);
        while (next + 64 < records.size()) {
            append(static_cast<int>(random() % 64));
            take(static_cast<int>(random() % (std::min<size_t>(ref.size(), 64) + 1)));
            ASSERT_EQ(queue.Count(), ref.size());
        }
        take(static_cast<int>(ref.size()));
        EXPECT_TRUE(queue.Empty());
        EXPECT_EQ(queue.Take(), nullptr);
    }
    EXPECT_EQ(MemoryBudget::Instance().Used(), before);
}

}  // namespace
}  // namespace hm
