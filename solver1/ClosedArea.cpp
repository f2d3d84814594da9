// The closed-area test of Method1. After a push (or a pull) the box may close off an area
// the man can no longer enter. The boxes around that area alone, in a level otherwise
// empty, are searched breadth-first: when they can never open the area again (nor, in
// the forward search, all reach goals; in the backward search, all reach their start
// squares), the move is a deadlock. Verdicts are cached in the main table; the
// sub-search's positions are scratch entries in the table and in the queue just above
// the forward tail, erased afterwards.

#include <cstring>

#include "solver1/Method1Search.h"

namespace hm {

namespace {

constexpr int SQUARES = Method1Grid::SQUARES;
constexpr int COLUMNS = Method1Grid::COLUMNS;
constexpr const int* STEP = Method1Grid::STEP;

}  // namespace

Method1Search::Area Method1Search::ClosedArea(int x, int man, uint8_t side) {
    if (areaBoxLimit_ == 0) return Area::OPEN;

    // The first neighbour of the moved box that is empty and out of the man's reach.
    int start = -1;
    for (int d = 0; d < 4 && start < 0; ++d) {
        const int n = x + STEP[d];
        if (main_[n] == EMPTY && !reachMoved_[n]) start = n;
    }
    if (start < 0) return Area::OPEN;

    // The boxes around the area (forward) or around the man's reach (backward).
    int boxes[MAX_AREA_BOXES + 1];
    const int count = CollectAreaBoxes(side == FORWARD ? start : man, boxes);
    if (count > areaBoxLimit_) return Area::OPEN;

    // The sub-position: only these boxes in the level.
    uint8_t saved[SQUARES];
    std::memcpy(saved, main_, SQUARES);
    std::memcpy(main_, static_, SQUARES);
    for (int i = 0; i < count; ++i) main_[boxes[i]] = BOX;
    int canonical = 0;
    Flood(areaReachMoved_, man, canonical);

    Area verdict = Area::OPEN;
    if (!AreaSolved(boxes, count, side)) {
        const int scratchBegin = forwardTail_;
        if (backwardTail_ - forwardTail_ + 1 < AREA_SEARCH_CAP + 1) {
            verdict = Area::FULL;  // the scratch entries would reach the backward queue
        } else {
            switch (StoreScratch(canonical, 24 / count, side, scratchBegin)) {
                case Scratch::CACHED_OPEN:
                case Scratch::SEEN:
                    verdict = Area::OPEN;
                    break;
                case Scratch::CACHED_DEAD:
                    verdict = Area::DEAD;
                    break;
                case Scratch::NEW: {
                    const int first = queue_[scratchBegin];
                    verdict = AreaSearch(count, side, scratchBegin);
                    flags_[first] =
                        side == FORWARD
                            ? (verdict == Area::DEAD ? AREA_DEAD_FORWARD : AREA_OPEN_FORWARD)
                            : (verdict == Area::DEAD ? AREA_DEAD_BACKWARD : AREA_OPEN_BACKWARD);
                    if (++stored_ >= MAX_STORED) verdict = Area::FULL;
                    break;
                }
            }
        }
    }
    std::memcpy(main_, saved, SQUARES);
    return verdict;
}

int Method1Search::CollectAreaBoxes(int start, int* boxes) {
    // Floods the empty squares from `start` and records each box it touches, up to one
    // more than the limit.
    std::memset(areaVisit_, 0, SQUARES);
    int stack[SQUARES];
    int top = 0;
    int count = 0;
    areaVisit_[start] = 1;
    stack[top++] = start;
    while (top > 0) {
        const int s = stack[--top];
        for (int d = 0; d < 4; ++d) {
            const int n = s + STEP[d];
            if (areaVisit_[n] || main_[n] == WALL) continue;
            areaVisit_[n] = 1;
            if (main_[n] == BOX) {
                boxes[count++] = n;
                if (count > areaBoxLimit_) return count;
            } else {
                stack[top++] = n;
            }
        }
    }
    return count;
}

bool Method1Search::AreaSolved(const int* boxes, int count, uint8_t side) const {
    const uint8_t* home = side == FORWARD ? goal_ : startBox_;
    for (int i = 0; i < count; ++i)
        if (!home[boxes[i]]) return false;
    return true;
}

Method1Search::Area Method1Search::AreaSearch(int boxCount, uint8_t side, int scratchBegin) {
    // Breadth-first over the scratch entries from scratchBegin (the first sub-position is
    // already there). Moves that open the area or bring every box home end the search.
    const int shift = 24 / boxCount;
    const int openReach = freeArea_ - boxCount;
    int head = scratchBegin;
    int tail = scratchBegin + 1;
    Area verdict = Area::DEAD;
    while (head < tail && verdict == Area::DEAD) {
        const uint8_t* key = Key(queue_[head++]);
        int boxes[MAX_AREA_BOXES];
        for (int i = 0; i < boxCount; ++i) boxes[i] = key[i];
        const int man = key[boxCount];
        std::memcpy(main_, static_, SQUARES);
        for (int i = 0; i < boxCount; ++i) main_[boxes[i]] = BOX;
        int smallest = 0;
        Flood(areaReachExpanded_, man, smallest);

        for (int i = 0; i < boxCount && verdict == Area::DEAD; ++i) {
            const int p = boxes[i];
            for (int d = 0; d < 4 && verdict == Area::DEAD; ++d) {
                int to, manAfter;
                if (side == FORWARD) {
                    to = p - STEP[d];
                    manAfter = p;
                    if (!areaReachExpanded_[p + STEP[d]] || main_[to] != EMPTY || dead_[to])
                        continue;
                } else {
                    to = p + STEP[d];
                    manAfter = to + STEP[d];
                    if (!areaReachExpanded_[to] || !areaReachExpanded_[manAfter]) continue;
                }
                main_[p] = EMPTY;
                main_[to] = BOX;
                boxes[i] = to;
                bool pruned = false;
                if (side == FORWARD) {
                    bool offGoal = false;
                    const bool frozenAcross = Frozen(to, 1, offGoal);
                    const bool frozenAlong = Frozen(to, COLUMNS, offGoal);
                    pruned = frozenAcross && frozenAlong && offGoal;
                }
                if (!pruned) {
                    int canonical = 0;
                    const int reach = Flood(areaReachMoved_, manAfter, canonical);
                    if (reach == openReach || AreaSolved(boxes, boxCount, side)) {
                        verdict = Area::OPEN;
                    } else {
                        switch (StoreScratch(canonical, shift, side, tail)) {
                            case Scratch::NEW:
                                if (++tail - scratchBegin > AREA_SEARCH_CAP) verdict = Area::OPEN;
                                break;
                            case Scratch::CACHED_OPEN:
                                verdict = Area::OPEN;
                                break;
                            case Scratch::SEEN:
                            case Scratch::CACHED_DEAD:
                                break;
                        }
                    }
                }
                boxes[i] = p;
                main_[to] = EMPTY;
                main_[p] = BOX;
            }
        }
    }
    // Every scratch entry but the first goes; the first keeps the verdict.
    for (int i = scratchBegin + 1; i < tail; ++i) KeyAt(queue_[i])[0] = 0;
    return verdict;
}

Method1Search::Scratch Method1Search::StoreScratch(int man, int shift, uint8_t side,
                                                   int queueIndex) {
    // The key holds the boxes on the main map, the man and zeros up to the full length.
    uint8_t key[KEY_BYTES];
    MakeKey(key, man);
    const uint8_t open = side == FORWARD ? AREA_OPEN_FORWARD : AREA_OPEN_BACKWARD;
    const uint8_t dead = side == FORWARD ? AREA_DEAD_FORWARD : AREA_DEAD_BACKWARD;
    int slot = SlotOf(key, keyLength_, shift);
    for (;;) {
        uint8_t* held = KeyAt(slot);
        if (held[0] == 0) break;
        if (std::memcmp(held, key, keyLength_) == 0) {
            if (flags_[slot] == SCRATCH) return Scratch::SEEN;
            if (flags_[slot] == open) return Scratch::CACHED_OPEN;
            if (flags_[slot] == dead) return Scratch::CACHED_DEAD;
        }
        slot += PROBE_STEP;
        if (slot >= TABLE_SLOTS) slot -= TABLE_SLOTS;
    }
    std::memcpy(KeyAt(slot), key, keyLength_);
    flags_[slot] = SCRATCH;
    queue_[queueIndex] = slot;
    return Scratch::NEW;
}

}  // namespace hm
