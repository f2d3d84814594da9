// The Method1 search: set-up, the level-by-level bidirectional loop, forward pushes,
// backward pulls, the freeze test, storing positions and the solution chain.

#include "solver1/Method1Search.h"

#include <cassert>
#include <cstring>

#include "solver1/Method1.h"

namespace hm {

namespace {

constexpr int SQUARES = Method1Grid::SQUARES;
constexpr int COLUMNS = Method1Grid::COLUMNS;
constexpr const int* STEP = Method1Grid::STEP;

}  // namespace

Method1Search::Method1Search()
    : keys_(new uint8_t[static_cast<size_t>(TABLE_SLOTS) * KEY_BYTES]()),
      flags_(new uint8_t[TABLE_SLOTS]()),
      parent_(new int32_t[TABLE_SLOTS]()),
      queue_(new int32_t[QUEUE_SIZE]()) {}

int Method1Search::Run(const int* input, int width, int height) {
    int code = SetUp(input, width, height);
    while (code == CONTINUE)
        code = forwardFrontier_ < backwardFrontier_ ? ExpandForwardLevel() : ExpandBackwardLevel();
    if (code == METHOD1_SOLVED) ReverseChain();
    return code;
}

int Method1Search::SetUp(const int* input, int width, int height) {
    // Read the input codes into the maps and count goals, boxes and men.
    int goals = 0, men = 0;
    boxCount_ = 0;
    for (int s = 0; s < SQUARES; ++s) {
        const int code = input[s];
        main_[s] = code == M1_WALL                              ? WALL
                   : (code == M1_BOX || code == M1_BOX_ON_GOAL) ? BOX
                                                                : EMPTY;
        static_[s] = code == M1_WALL ? 1 : 0;
        goal_[s] = (code == M1_GOAL || code == M1_BOX_ON_GOAL || code == M1_MAN_ON_GOAL) ? 1 : 0;
        startBox_[s] = main_[s] == BOX ? 1 : 0;
        goals += goal_[s];
        boxCount_ += startBox_[s];
        if (code == M1_MAN || code == M1_MAN_ON_GOAL) {
            ++men;
            manSquare_ = s;
        }
    }

    // The level checks. The search reads neighbours without bounds checks, so a level
    // whose man, boxes or goals lie open to its border is refused before the search.
    if (goals == 0) return METHOD1_NO_GOAL;
    if (goals != boxCount_) return METHOD1_BOX_GOAL_MISMATCH;
    if (men != 1) return METHOD1_BAD_PEOPLE_COUNT;
    if (!Enclosed(input, width, height)) return METHOD1_NOT_ENCLOSED;
    if (boxCount_ > MAX_BOXES) return METHOD1_TOO_MANY_BOXES;

    // An empty table and queue.
    for (int slot = 0; slot < TABLE_SLOTS; ++slot) {
        KeyAt(slot)[0] = 0;
        flags_[slot] = SCRATCH;
    }
    forwardHead_ = forwardTail_ = 0;
    backwardHead_ = backwardTail_ = QUEUE_SIZE - 1;
    stored_ = 0;
    keyLength_ = boxCount_ + 1;
    hashShift_ = 24 / boxCount_;
    areaBoxLimit_ = boxCount_ / 2;
    if (areaBoxLimit_ < 2) areaBoxLimit_ = 0;
    if (areaBoxLimit_ > MAX_AREA_BOXES) areaBoxLimit_ = MAX_AREA_BOXES;
    chainStart_ = -1;

    FillDeadEnds();

    // The forward root: the start position.
    int canonicalStart = 0;
    Flood(reachExpanded_, manSquare_, canonicalStart);
    int code = Store(canonicalStart, -1, FORWARD);
    if (code != CONTINUE) return code;

    // The free area: every square the man could reach with no box in the level.
    std::memcpy(main_, static_, SQUARES);
    int smallest = 0;
    freeArea_ = Flood(reachExpanded_, canonicalStart, smallest);

    // The backward roots: boxes on every goal, the man in each region of the free area.
    for (int s = 0; s < SQUARES; ++s)
        if (goal_[s]) main_[s] = BOX;
    backwardFrontier_ = 0;
    for (int m = 0; m < SQUARES; ++m) {
        if (!reachExpanded_[m] || main_[m] != EMPTY) continue;
        Flood(reachMoved_, m, smallest);
        if (smallest != m) continue;
        code = Store(m, -1, BACKWARD);
        if (code != CONTINUE) return code;
        ++backwardFrontier_;
    }
    std::memcpy(main_, static_, SQUARES);
    forwardFrontier_ = 1;

    MarkLiveSquares();
    return CONTINUE;
}

bool Method1Search::Enclosed(const int* input, int width, int height) const {
    // Floods from every square of the level's border through squares that are not
    // walls; meeting the man, a box or a goal means they lie open to the outside.
    uint8_t seen[SQUARES] = {};
    int stack[SQUARES];
    int top = 0;
    auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) return true;
        const int s = y * COLUMNS + x;
        if (seen[s] || input[s] == M1_WALL) return true;
        if (input[s] != M1_FLOOR) return false;
        seen[s] = 1;
        stack[top++] = s;
        return true;
    };
    for (int x = 0; x < width; ++x)
        if (!visit(x, 0) || !visit(x, height - 1)) return false;
    for (int y = 0; y < height; ++y)
        if (!visit(0, y) || !visit(width - 1, y)) return false;
    while (top > 0) {
        const int s = stack[--top];
        const int x = s % COLUMNS, y = s / COLUMNS;
        if (!visit(x - 1, y) || !visit(x, y + 1) || !visit(x + 1, y) || !visit(x, y - 1))
            return false;
    }
    return true;
}

void Method1Search::FillDeadEnds() {
    // A floor square with three walls around it is a dead end: a box there could never
    // leave it, and the man gains nothing there, so it becomes wall. Only the inner
    // squares of the grid are looked at; the outer ring lies outside an enclosed level.
    bool changed = true;
    while (changed) {
        changed = false;
        for (int y = 1; y < Method1Grid::ROWS - 1; ++y)
            for (int x = 1; x < COLUMNS - 1; ++x) {
                const int s = y * COLUMNS + x;
                if (main_[s] != EMPTY || goal_[s] || s == manSquare_) continue;
                int walls = 0;
                for (int d = 0; d < 4; ++d) walls += static_[s + STEP[d]];
                if (walls < 3) continue;
                main_[s] = WALL;
                static_[s] = 1;
                changed = true;
            }
    }
}

void Method1Search::MarkLiveSquares() {
    // A square is live when a box on it can still be pushed to some goal: from each goal
    // outwards, a box on y reaches x when the man can stand beyond it, on x + 2d.
    std::memset(dead_, 1, SQUARES);
    int stack[SQUARES];
    for (int g = 0; g < SQUARES; ++g) {
        if (!goal_[g] || !dead_[g]) continue;
        int top = 0;
        dead_[g] = 0;
        stack[top++] = g;
        while (top > 0) {
            const int x = stack[--top];
            for (int d = 0; d < 4; ++d) {
                const int y = x + STEP[d];
                if (!dead_[y] || static_[y] || static_[y + STEP[d]]) continue;
                dead_[y] = 0;
                stack[top++] = y;
            }
        }
    }
}

int Method1Search::Flood(uint8_t* reach, int start, int& smallest) const {
    std::memset(reach, 0, SQUARES);
    int stack[SQUARES];
    int top = 0;
    reach[start] = 1;
    stack[top++] = start;
    smallest = start;
    int count = 1;
    while (top > 0) {
        const int s = stack[--top];
        for (int d = 0; d < 4; ++d) {
            const int n = s + STEP[d];
            assert(n >= 0 && n < SQUARES);
            if (reach[n] || main_[n] != EMPTY) continue;
            reach[n] = 1;
            stack[top++] = n;
            ++count;
            if (n < smallest) smallest = n;
        }
    }
    return count;
}

int Method1Search::ExpandForwardLevel() {
    const int levelEnd = forwardTail_;
    for (int i = forwardHead_; i < levelEnd; ++i) {
        const int code = ExpandForward(queue_[i]);
        if (code != CONTINUE) return code;
    }
    forwardHead_ = levelEnd;
    forwardFrontier_ = forwardTail_ - levelEnd;
    return forwardFrontier_ == 0 ? METHOD1_NO_SOLUTION : CONTINUE;
}

int Method1Search::ExpandBackwardLevel() {
    const int levelEnd = backwardTail_;
    for (int i = backwardHead_; i > levelEnd; --i) {
        const int code = ExpandBackward(queue_[i]);
        if (code != CONTINUE) return code;
    }
    backwardHead_ = levelEnd;
    backwardFrontier_ = levelEnd - backwardTail_;
    return backwardFrontier_ == 0 ? METHOD1_NO_SOLUTION : CONTINUE;
}

int Method1Search::ExpandForward(int slot) {
    uint8_t key[KEY_BYTES];
    std::memcpy(key, Key(slot), KEY_BYTES);
    for (int i = 0; i < boxCount_; ++i) main_[key[i]] = BOX;
    int smallest = 0;
    Flood(reachExpanded_, key[boxCount_], smallest);

    int code = CONTINUE;
    for (int i = 0; i < boxCount_ && code == CONTINUE; ++i) {
        const int p = key[i];
        for (int d = 0; d < 4 && code == CONTINUE; ++d) {
            // The man on p + d pushes the box to t.
            const int t = p - STEP[d];
            if (!reachExpanded_[p + STEP[d]] || main_[t] != EMPTY || dead_[t]) continue;
            main_[p] = EMPTY;
            main_[t] = BOX;
            bool offGoal = false;
            const bool frozenAcross = Frozen(t, 1, offGoal);
            const bool frozenAlong = Frozen(t, COLUMNS, offGoal);
            if (!(frozenAcross && frozenAlong && offGoal)) {
                int man = 0;
                Flood(reachMoved_, p, man);
                code = StoreUnlessClosed(t, p, man, slot, FORWARD);
            }
            main_[t] = EMPTY;
            main_[p] = BOX;
        }
    }
    for (int i = 0; i < boxCount_; ++i) main_[key[i]] = EMPTY;
    return code;
}

int Method1Search::ExpandBackward(int slot) {
    uint8_t key[KEY_BYTES];
    std::memcpy(key, Key(slot), KEY_BYTES);
    for (int i = 0; i < boxCount_; ++i) main_[key[i]] = BOX;
    int smallest = 0;
    Flood(reachExpanded_, key[boxCount_], smallest);

    int code = CONTINUE;
    for (int i = 0; i < boxCount_ && code == CONTINUE; ++i) {
        const int p = key[i];
        for (int d = 0; d < 4 && code == CONTINUE; ++d) {
            // The man on p + d steps back to p + 2d and pulls the box onto p + d.
            const int to = p + STEP[d];
            const int man = to + STEP[d];
            if (!reachExpanded_[to] || !reachExpanded_[man]) continue;
            main_[p] = EMPTY;
            main_[to] = BOX;
            int canonical = 0;
            Flood(reachMoved_, man, canonical);
            code = StoreUnlessClosed(to, man, canonical, slot, BACKWARD);
            main_[to] = EMPTY;
            main_[p] = BOX;
        }
    }
    for (int i = 0; i < boxCount_; ++i) main_[key[i]] = EMPTY;
    return code;
}

int Method1Search::StoreUnlessClosed(int x, int manSquare, int canonical, int parent,
                                     uint8_t side) {
    const Area area = ClosedArea(x, manSquare, side);
    if (area == Area::FULL) return METHOD1_OUT_OF_QUEUE;
    if (area == Area::DEAD) return CONTINUE;
    return Store(canonical, parent, side);
}

bool Method1Search::Frozen(int x, int axisStep, bool& offGoal) {
    // The box on x cannot move along the axis when a wall stands on either side, when
    // both sides are dead squares, or when a box on either side is itself frozen across
    // the axis (x counting as wall meanwhile). The off-goal flag records a frozen box
    // off its goal: only boxes found frozen count, so a box that can still move never
    // condemns a group of frozen boxes that all stand on goals.
    const int a = x - axisStep, b = x + axisStep;
    bool frozen = main_[a] == WALL || main_[b] == WALL || (dead_[a] && dead_[b]);
    if (!frozen) {
        const int across = axisStep == 1 ? COLUMNS : 1;
        main_[x] = WALL;
        frozen = (main_[a] == BOX && Frozen(a, across, offGoal)) ||
                 (main_[b] == BOX && Frozen(b, across, offGoal));
        main_[x] = BOX;
    }
    if (frozen && !goal_[x]) offGoal = true;
    return frozen;
}

int Method1Search::MakeKey(uint8_t* key, int man) const {
    int length = 0;
    for (int s = 0; s < SQUARES; ++s)
        if (main_[s] == BOX) key[length++] = static_cast<uint8_t>(s);
    key[length++] = static_cast<uint8_t>(man);
    while (length < keyLength_) key[length++] = 0;
    return length;
}

int Method1Search::SlotOf(const uint8_t* key, int length, int shift) {
    // Unsigned arithmetic: every slot is in range whatever the key.
    uint32_t h = 0;
    for (int i = length - 1; i >= 0; --i) h = (h << shift) + key[i];
    return static_cast<int>(h % TABLE_SLOTS);
}

int Method1Search::Store(int man, int parent, uint8_t side) {
    uint8_t key[KEY_BYTES];
    MakeKey(key, man);
    int slot = SlotOf(key, keyLength_, hashShift_);
    for (;;) {
        uint8_t* held = KeyAt(slot);
        if (held[0] == 0) break;
        if (std::memcmp(held, key, keyLength_) == 0) {
            if (flags_[slot] == side) return CONTINUE;  // seen before on this side
            if (flags_[slot] == FORWARD || flags_[slot] == BACKWARD) {
                meetSlot_ = slot;
                meetParent_ = parent;
                meetSide_ = side;
                return METHOD1_SOLVED;
            }
        }
        slot += PROBE_STEP;
        if (slot >= TABLE_SLOTS) slot -= TABLE_SLOTS;
    }
    std::memcpy(KeyAt(slot), key, keyLength_);
    flags_[slot] = side;
    parent_[slot] = parent;
    if (side == FORWARD)
        queue_[forwardTail_++] = slot;
    else
        queue_[backwardTail_--] = slot;
    return ++stored_ >= MAX_STORED ? METHOD1_OUT_OF_QUEUE : CONTINUE;
}

void Method1Search::ReverseChain() {
    // The forward chain runs by parents from its last position back to the start; the
    // backward chain from its first position on to a solved root. Turning the forward
    // links round joins them into one chain from the start to the solved position.
    int forwardEnd = meetSide_ == FORWARD ? meetParent_ : meetSlot_;
    int next = meetSide_ == FORWARD ? meetSlot_ : meetParent_;
    int slot = forwardEnd;
    while (slot != -1) {
        const int older = parent_[slot];
        parent_[slot] = next;
        next = slot;
        slot = older;
    }
    chainStart_ = next;
}

}  // namespace hm
