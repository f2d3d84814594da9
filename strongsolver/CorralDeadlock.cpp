#include "strongsolver/CorralDeadlock.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace hm::strong {

CorralDeadlock::CorralDeadlock(const Level& level, Budget& budget)
    : level_(level),
      budget_(budget),
      freeze_(level),
      // A reduced position with every box would be the whole level again.
      boxLimit_(std::min(6, std::max(1, level.boxCount / 2))),
      local_(level.squares, 0),
      free_(level),
      inside_(level.squares),
      edge_(level.squares),
      reach_(level),
      childReach_(level),
      items_(static_cast<size_t>(LOCAL_LIMIT) * STRIDE),
      itemHash_(LOCAL_LIMIT),
      parent_(LOCAL_LIMIT),
      table_(TABLE_SIZE, 0),
      tableUsed_(TABLE_SIZE),
      patterns_(level, budget) {
    for (int s = 0; s < level.squares; ++s) floorCount_ += level.wall[s] ? 0 : 1;
    for (int d = 0; d < DIRS; ++d) diagonal_[d] = level.step[d] + level.step[(d + 1) % DIRS];
    stack_.reserve(level.squares);
    budget_.Take(sizeof(CacheEntry) << CACHE_BITS);
    // A zeroed block this large comes from the system as untouched pages, so a short
    // run (most small levels) pays only for the entries it uses, not for clearing the
    // whole cache. Zero is an empty entry (verdict UNKNOWN).
    cache_.reset(
        static_cast<CacheEntry*>(std::calloc(size_t{1} << CACHE_BITS, sizeof(CacheEntry))));
    if (!cache_) {
        budget_.Give(sizeof(CacheEntry) << CACHE_BITS);
        throw std::bad_alloc();
    }
}

CorralDeadlock::~CorralDeadlock() {
    budget_.Give(sizeof(CacheEntry) << CACHE_BITS);
}

void CorralDeadlock::Place(int s) {
    local_[s] = 1;
    free_.Close(s);
}

void CorralDeadlock::Lift(int s) {
    local_[s] = 0;
    free_.Open(s);
}

uint64_t CorralDeadlock::Hash(const uint16_t* record) const {
    uint64_t hash = level_.manKey[record[0]];
    for (int i = 1; i <= count_; ++i) hash ^= level_.boxKey[record[i]];
    return hash * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(count_);
}

uint8_t CorralDeadlock::Cached(const uint16_t* record, uint64_t hash) const {
    const CacheEntry& e = cache_[hash >> (64 - CACHE_BITS)];
    if (e.verdict == UNKNOWN || e.hash != hash) return UNKNOWN;
    return std::equal(record, record + STRIDE, e.record) ? e.verdict : uint8_t{UNKNOWN};
}

void CorralDeadlock::Learn(const uint16_t* record, uint64_t hash, uint8_t verdict) {
    CacheEntry& e = cache_[hash >> (64 - CACHE_BITS)];
    e.hash = hash;
    std::copy(record, record + STRIDE, e.record);
    e.verdict = verdict;
}

int CorralDeadlock::AddLocal(const uint16_t* record, uint64_t hash, int parent) {
    size_t slot = hash & (TABLE_SIZE - 1);
    for (;; slot = (slot + 1) & (TABLE_SIZE - 1)) {
        if (!tableUsed_.Marked(static_cast<int>(slot))) break;
        const int i = table_[slot] - 1;
        if (itemHash_[i] == hash && std::equal(record, record + STRIDE, Item(i))) return -1;
    }
    const int i = itemCount_++;
    std::copy(record, record + STRIDE, Item(i));
    itemHash_[i] = hash;
    parent_[i] = parent;
    tableUsed_.Mark(static_cast<int>(slot));
    table_[slot] = i + 1;
    return i;
}

bool CorralDeadlock::Dead(const uint16_t* boxes, const uint8_t* boxAt, unsigned reachedSides,
                          Square man, Square pushed) {
    tested_ = 0;
    return patterns_.Match(boxAt, man, pushed) ||
           DeadBeside(boxes, boxAt, reachedSides, man.Index(), pushed.Index());
}

bool CorralDeadlock::DeadBeside(const uint16_t* boxes, const uint8_t* boxAt, unsigned reachedSides,
                                int man, int box) {
    // Each free square beside the box that the man cannot reach lies in a corral (a push
    // can close off up to three at once: the box in a mouth between two pockets); any one
    // of them dead kills the position.
    for (int d = 0; d < DIRS; ++d) {
        const int n = box + level_.step[d];
        if (level_.wall[n] || boxAt[n] || ((reachedSides >> d) & 1)) continue;
        if (std::find(testedMarks_, testedMarks_ + tested_, inside_.at[n]) !=
            testedMarks_ + tested_)
            continue;
        if (DeadCorral(boxes, boxAt, man, n)) return true;
        if (tested_ < MAX_TESTED) testedMarks_[tested_++] = inside_.stamp;
    }
    return false;
}

bool CorralDeadlock::DeadCorral(const uint16_t* boxes, const uint8_t* boxAt, int man, int start) {
    // The corral and the boxes on its edge; too many boxes and the test is not made.
    uint16_t root[STRIDE];
    std::fill(root, root + STRIDE, PAD);
    const uint32_t in = inside_.Next();
    const uint32_t edge = edge_.Next();
    int count = 0;
    stack_.clear();
    stack_.push_back(start);
    inside_.at[start] = in;
    while (!stack_.empty()) {
        const int s = stack_.back();
        stack_.pop_back();
        for (int d = 0; d < DIRS; ++d) {
            const int n = s + level_.step[d];
            if (level_.wall[n]) continue;
            if (boxAt[n]) {
                if (edge_.at[n] == edge) continue;
                if (count == boxLimit_) return false;
                edge_.at[n] = edge;
                root[1 + count++] = static_cast<uint16_t>(n);
            } else if (inside_.at[n] != in) {
                inside_.at[n] = in;
                stack_.push_back(n);
            }
        }
    }
    // Boxes touching the corral only at a corner close it as well.
    const uint32_t* inside = inside_.at.data();
    for (int i = 0; i < level_.boxCount && count < boxLimit_; ++i) {
        const int b = boxes[i];
        if (edge_.at[b] == edge) continue;
        if (inside[b + diagonal_[0]] == in || inside[b + diagonal_[1]] == in ||
            inside[b + diagonal_[2]] == in || inside[b + diagonal_[3]] == in) {
            edge_.at[b] = edge;
            root[1 + count++] = static_cast<uint16_t>(b);
        }
    }
    bool allOnGoals = true;
    for (int i = 1; i <= count; ++i) allOnGoals = allOnGoals && level_.goal[root[i]];
    if (allOnGoals) return false;
    for (int i = 2; i <= count; ++i)
        for (int j = i; j > 1 && root[j - 1] > root[j]; --j) std::swap(root[j - 1], root[j]);
    count_ = count;
    // The reduced position is first looked up with the man on his square of the whole
    // position: most tests meet a reduced position seen before from the same square,
    // and this finds it without flooding his area.
    uint16_t quick[STRIDE];
    std::copy(root, root + STRIDE, quick);
    quick[0] = static_cast<uint16_t>(man);
    const uint64_t quickHash = Hash(quick);
    if (const uint8_t known = Cached(quick, quickHash); known != UNKNOWN) return known == DEAD;
    root[0] = static_cast<uint16_t>(FloodMan(root, man));
    const uint64_t rootHash = Hash(root);
    const uint8_t verdict = Solve(root, rootHash);
    Learn(quick, quickHash, verdict);
    if (verdict == DEAD) LearnPattern(root, man);
    return verdict == DEAD;
}

void CorralDeadlock::LearnPattern(const uint16_t* root, int man) {
    // A box the others stay dead without is left out: a smaller pattern matches more
    // positions. Each trial is a reduced position of its own (the man's area in it is
    // wider), decided by the same local search and cache.
    uint16_t kept[STRIDE];
    std::copy(root, root + STRIDE, kept);
    int count = count_;
    for (int k = 1; k <= count && count > 1;) {
        uint16_t trial[STRIDE];
        std::fill(trial, trial + STRIDE, PAD);
        bool allOnGoals = true;
        for (int i = 1, j = 1; i <= count; ++i) {
            if (i == k) continue;
            trial[j++] = kept[i];
            allOnGoals = allOnGoals && level_.goal[kept[i]];
        }
        if (allOnGoals) {
            ++k;
            continue;
        }
        count_ = count - 1;
        trial[0] = static_cast<uint16_t>(FloodMan(trial, man));
        if (Solve(trial, Hash(trial)) == DEAD) {
            std::copy(trial, trial + STRIDE, kept);
            --count;
        } else {
            ++k;
        }
    }
    count_ = count;
    FloodMan(kept, man);
    patterns_.Add(kept + 1, count, reach_);
}

int CorralDeadlock::FloodMan(const uint16_t* record, int man) {
    for (int i = 1; i <= count_; ++i) Place(record[i]);
    const int smallest = reach_.Flood(man, free_);
    for (int i = 1; i <= count_; ++i) Lift(record[i]);
    return smallest;
}

uint8_t CorralDeadlock::Solve(const uint16_t* root, uint64_t rootHash) {
    if (const uint8_t known = Cached(root, rootHash); known != UNKNOWN) return known;
    const int count = count_;

    // Breadth first over the pushes of the reduced position.
    enum class Outcome { CLOSED, SOLVABLE, TOO_MANY };
    Outcome outcome = Outcome::CLOSED;
    int solvableFrom = -1;  // the item whose push opened the corral or met a solvable one
    tableUsed_.Next();
    itemCount_ = 0;
    AddLocal(root, rootHash, -1);
    const int openReach = floorCount_ - count;
    uint16_t child[STRIDE];
    for (int i = 0; i < itemCount_ && outcome == Outcome::CLOSED; ++i) {
        const uint16_t* item = Item(i);
        for (int j = 1; j <= count; ++j) Place(item[j]);
        reach_.Flood(item[0], free_);
        for (int j = 1; j <= count && outcome == Outcome::CLOSED; ++j) {
            const int b = item[j];
            for (int d = 0; d < DIRS && outcome == Outcome::CLOSED; ++d) {
                const int t = b + level_.step[d];
                if (!reach_.Reached(b - level_.step[d])) continue;
                if (level_.wall[t] || local_[t] || level_.dead[t]) continue;
                Lift(b);
                Place(t);
                if (!freeze_.FrozenOffGoal(local_.data(), Square(t))) {
                    std::copy(item, item + STRIDE, child);
                    int pos = j;
                    // Keep the box squares ascending after the move.
                    while (pos > 1 && child[pos - 1] > t) {
                        child[pos] = child[pos - 1];
                        --pos;
                    }
                    while (pos < count && child[pos + 1] < t) {
                        child[pos] = child[pos + 1];
                        ++pos;
                    }
                    child[pos] = static_cast<uint16_t>(t);
                    child[0] = static_cast<uint16_t>(childReach_.Flood(b, free_));
                    const int size = childReach_.Count();
                    bool onGoals = true;
                    for (int k = 1; k <= count; ++k) onGoals = onGoals && level_.goal[child[k]];
                    const uint64_t hash = Hash(child);
                    if (size == openReach || onGoals || Cached(child, hash) == SOLVABLE) {
                        outcome = Outcome::SOLVABLE;
                        solvableFrom = i;
                    } else if (Cached(child, hash) != DEAD) {
                        if (itemCount_ == LOCAL_LIMIT) {
                            outcome = Outcome::TOO_MANY;
                        } else {
                            AddLocal(child, hash, i);
                        }
                    }
                }
                Lift(t);
                Place(b);
            }
        }
        for (int j = 1; j <= count; ++j) Lift(item[j]);
    }
    switch (outcome) {
        case Outcome::CLOSED:
            // No stored position can reach a solvable one: all of them are dead.
            for (int i = 0; i < itemCount_; ++i) Learn(Item(i), itemHash_[i], DEAD);
            return DEAD;
        case Outcome::SOLVABLE:
            for (int i = solvableFrom; i >= 0; i = parent_[i])
                Learn(Item(i), itemHash_[i], SOLVABLE);
            return SOLVABLE;
        case Outcome::TOO_MANY:
            // Undecided: the same reduced position would only run out again, so it is
            // remembered as not dead.
            Learn(root, rootHash, SOLVABLE);
            return SOLVABLE;
    }
    return SOLVABLE;
}

}  // namespace hm::strong
