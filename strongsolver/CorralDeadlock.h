#pragma once
// The corral deadlock test. After a push that leaves free squares beside the pushed box
// out of the man's reach, each such area (a corral) and the boxes around it are taken alone,
// every other box removed. Removing boxes only gives the man and the remaining boxes more
// room, so when those few boxes can neither all reach goals nor be pushed apart far
// enough that the man reaches every free square, the whole position is dead as well. A
// small breadth-first search over their pushes decides; what it learns goes into a cache
// that later tests read first: reduced positions proven dead, and those not dead (they
// open the corral or reach the goals) or left undecided at the search's size limit.
// A reduced position proven dead is cut down to the fewest of its boxes still dead
// together (each box left out in turn, kept out when the rest stay dead) and stored as a
// deadlock pattern (DeadPatterns), which every later test matches first: a later position
// holding those boxes among others, with the man on the same side of them, is dead too,
// however many boxes its corrals have.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <vector>

#include "strongsolver/Budget.h"
#include "strongsolver/DeadPatterns.h"
#include "strongsolver/Freeze.h"
#include "strongsolver/Level.h"
#include "strongsolver/Marks.h"
#include "strongsolver/RowMasks.h"

namespace hm::strong {

class CorralDeadlock {
public:
    static constexpr int MAX_BOXES = 7;      // most boxes a reduced position holds
    static constexpr int LOCAL_LIMIT = 500;  // most positions one local search stores

    CorralDeadlock(const Level& level, Budget& budget);
    ~CorralDeadlock();
    CorralDeadlock(const CorralDeadlock&) = delete;
    CorralDeadlock& operator=(const CorralDeadlock&) = delete;

    // The position: its boxes (`boxAt` marks them, `boxes` lists them), a square of the
    // man's area (`man`) and the square of the box just pushed; bit d of `reachedSides`
    // is set when the square beside it in direction d is in the man's area (only those
    // four squares of the area matter, so a flood need not mark the rest). True when
    // the position is dead.
    bool Dead(const uint16_t* boxes, const uint8_t* boxAt, unsigned reachedSides, Square man,
              Square pushed);
    // Dead, and also when a corral beside a box next to the pushed one is: the push may
    // have taken the square that box had to be pushed to, or the man's place behind it,
    // and so shut a corral that was open before. `inArea(s)` tells whether square s is
    // in the man's area.
    template <class InArea>
    bool DeadAround(const uint16_t* boxes, const uint8_t* boxAt, InArea inArea, Square man,
                    Square pushed) {
        if (Dead(boxes, boxAt, ReachedSides(level_, pushed, inArea), man, pushed)) return true;
        for (int d = 0; d < DIRS; ++d) {
            const Square next = level_.Next(pushed, d);
            if (boxAt[next.Index()] && DeadBeside(boxes, boxAt, ReachedSides(level_, next, inArea),
                                                  man.Index(), next.Index()))
                return true;
        }
        return false;
    }
    // The `reachedSides` of the box on `pushed`, `inArea(s)` telling whether square s is
    // in the man's area.
    template <class InArea>
    static unsigned ReachedSides(const Level& level, Square pushed, InArea inArea) {
        unsigned sides = 0;
        for (int d = 0; d < DIRS; ++d) sides |= inArea(level.Next(pushed, d)) ? 1u << d : 0u;
        return sides;
    }

    // The patterns learned so far.
    const DeadPatterns& Patterns() const { return patterns_; }

private:
    static constexpr int STRIDE = MAX_BOXES + 1;  // man, boxes ascending, then PAD
    static constexpr uint16_t PAD = 0xFFFF;
    static constexpr int TABLE_SIZE = 2048;  // local positions, load under one half
    static constexpr int CACHE_BITS = 17;
    enum : uint8_t { UNKNOWN = 0, DEAD = 1, SOLVABLE = 2 };
    struct CacheEntry {
        uint64_t hash;
        uint16_t record[STRIDE];
        uint8_t verdict;
    };
    // The cache is a zeroed block (see the constructor): entries need no constructor.
    static_assert(std::is_trivial_v<CacheEntry>);

    // The test on every corral beside the box on `box` (the man's area touching the
    // sides `reachedSides`), leaving out those tested since Dead began.
    bool DeadBeside(const uint16_t* boxes, const uint8_t* boxAt, unsigned reachedSides, int man,
                    int box);
    // The test on the corral holding `start`.
    bool DeadCorral(const uint16_t* boxes, const uint8_t* boxAt, int man, int start);
    // Puts a box of the reduced position on `s`, or takes it off, in both of its forms.
    void Place(int s);
    void Lift(int s);
    uint64_t Hash(const uint16_t* record) const;
    uint8_t Cached(const uint16_t* record, uint64_t hash) const;
    void Learn(const uint16_t* record, uint64_t hash, uint8_t verdict);
    // The verdict on a reduced position (count_ boxes): from the cache, or by searching.
    uint8_t Solve(const uint16_t* root, uint64_t rootHash);
    uint16_t* Item(int i) { return &items_[static_cast<size_t>(i) * STRIDE]; }
    // Stores the local position unless known; its index, or -1 when it was there.
    int AddLocal(const uint16_t* record, uint64_t hash, int parent);
    // Stores the dead reduced position `root` (count_ boxes, the man on `man`) as a
    // pattern, first leaving out every box the rest stay dead without.
    void LearnPattern(const uint16_t* root, int man);
    // Floods the man's area from `man` with the count_ boxes of `record` alone in the
    // level, leaving it in reach_; its smallest square.
    int FloodMan(const uint16_t* record, int man);

    const Level& level_;
    Budget& budget_;
    static constexpr int MAX_TESTED = 16;
    uint32_t testedMarks_[MAX_TESTED];  // the inside_ marks of the corrals tested since Dead began
    int tested_ = 0;
    Freeze freeze_;
    int boxLimit_;
    int diagonal_[DIRS] = {};  // the steps to a square's four diagonal neighbours
    int floorCount_ = 0;
    int count_ = 0;  // boxes of the reduced position under test
    // The reduced position's boxes, per square for the freeze test and as the free
    // squares' row masks for the man's floods (a reduced position has few boxes, so the
    // man's area is most of the level: a row flood takes a few words per row).
    std::vector<uint8_t> local_;
    FreeRows free_;
    Marks inside_, edge_;
    RowReach reach_, childReach_;
    std::vector<int> stack_;
    std::vector<uint16_t> items_;
    std::vector<uint64_t> itemHash_;
    std::vector<int> parent_;
    int itemCount_ = 0;
    std::vector<int> table_;  // local item + 1 per slot, valid where tableUsed_ is marked
    Marks tableUsed_;
    struct FreeBlock {
        void operator()(CacheEntry* p) const { std::free(p); }
    };
    std::unique_ptr<CacheEntry[], FreeBlock> cache_;
    DeadPatterns patterns_;
};

}  // namespace hm::strong
