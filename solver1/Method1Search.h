#pragma once
// The search of Method1 on its fixed grid. One object owns every table a run needs; they
// are allocated once, when the object is made, and a run allocates nothing.
//
// Positions are keys: the box squares in increasing order, then the canonical man square
// (the smallest square the man can reach), k + 1 bytes for k boxes. Squares are
// row * 12 + column; an enclosed level keeps every square a man or a box can reach in
// rows 1 to 8 and columns 1 to 10, so neighbours are read without bounds checks and
// square 0 is never in a key (a slot whose first key byte is 0 is empty).

#include <cstdint>
#include <memory>

namespace hm {

struct Method1Grid {
    static constexpr int COLUMNS = 12;
    static constexpr int ROWS = 10;
    static constexpr int SQUARES = COLUMNS * ROWS;
    // Left, down, right, up.
    static constexpr int STEP[4] = {-1, COLUMNS, 1, -COLUMNS};
};

// What the loader writes for each grid square (squares outside the level are walls).
constexpr int M1_FLOOR = 0;
constexpr int M1_GOAL = 1;
constexpr int M1_BOX = 2;
constexpr int M1_BOX_ON_GOAL = 3;
constexpr int M1_WALL = 4;
constexpr int M1_MAN = 5;
constexpr int M1_MAN_ON_GOAL = 6;

class Method1Search {
public:
    static constexpr int TABLE_SLOTS = 109987;
    static constexpr int KEY_BYTES = 20;
    static constexpr int PROBE_STEP = 491;
    static constexpr int QUEUE_SIZE = 100000;
    static constexpr int MAX_STORED = 100000;  // storing this many positions ends the search
    static constexpr int MAX_BOXES = 19;
    static constexpr int AREA_SEARCH_CAP = 1000;  // scratch positions of one closed-area test
    static constexpr int MAX_AREA_BOXES = 6;
    // Bytes of one slot: key, flag and parent.
    static constexpr int SLOT_BYTES = KEY_BYTES + 1 + 4;

    Method1Search();

    // Searches the level given as one input code per grid square; `width` and `height`
    // are the level's own size (at most 12 by 10), whose border must enclose the man,
    // the boxes and the goals. Returns a Method1 result code; on 0 the chain runs from
    // ChainStart() through ChainNext() to a solved position.
    int Run(const int* input, int width, int height);

    int BoxCount() const { return boxCount_; }
    int64_t Stored() const { return stored_; }
    int ChainStart() const { return chainStart_; }
    int ChainNext(int slot) const { return parent_[slot]; }  // -1 after the solved position
    // The key of a slot: BoxCount() box squares, then the canonical man square.
    const uint8_t* Key(int slot) const { return &keys_[static_cast<size_t>(slot) * KEY_BYTES]; }

private:
    // Slot flags: the side that stored a position, a cached closed-area verdict, or a
    // scratch entry of the closed-area test that is running.
    static constexpr uint8_t SCRATCH = 0;
    static constexpr uint8_t FORWARD = 1;
    static constexpr uint8_t BACKWARD = 2;
    static constexpr uint8_t AREA_OPEN_FORWARD = 3;
    static constexpr uint8_t AREA_DEAD_FORWARD = 4;
    static constexpr uint8_t AREA_OPEN_BACKWARD = 5;
    static constexpr uint8_t AREA_DEAD_BACKWARD = 6;

    // Main map values.
    static constexpr uint8_t EMPTY = 0;
    static constexpr uint8_t WALL = 1;
    static constexpr uint8_t BOX = 2;

    static constexpr int CONTINUE = -1;  // a step's result when the search goes on

    enum class Area { OPEN, DEAD, FULL };
    enum class Scratch { NEW, SEEN, CACHED_OPEN, CACHED_DEAD };

    int SetUp(const int* input, int width, int height);
    bool Enclosed(const int* input, int width, int height) const;
    void FillDeadEnds();
    void MarkLiveSquares();
    int ExpandForwardLevel();
    int ExpandBackwardLevel();
    int ExpandForward(int slot);
    int ExpandBackward(int slot);
    bool Frozen(int x, int axisStep, bool& offGoal);
    int Flood(uint8_t* reach, int start, int& smallest) const;
    int MakeKey(uint8_t* key, int man) const;
    uint8_t* KeyAt(int slot) { return &keys_[static_cast<size_t>(slot) * KEY_BYTES]; }
    static int SlotOf(const uint8_t* key, int length, int shift);
    int Store(int man, int parent, uint8_t side);
    // After a push or pull of the box now on x, with the man's area flooded into
    // reachMoved_: the closed-area verdict, then the store when the move stays open.
    int StoreUnlessClosed(int x, int manSquare, int canonical, int parent, uint8_t side);
    void ReverseChain();

    // The closed-area test (ClosedArea.cpp).
    Area ClosedArea(int x, int man, uint8_t side);
    int CollectAreaBoxes(int start, int* boxes);
    Area AreaSearch(int boxCount, uint8_t side, int scratchBegin);
    Scratch StoreScratch(int man, int shift, uint8_t side, int queueIndex);
    bool AreaSolved(const int* boxes, int count, uint8_t side) const;

    // The fixed tables.
    std::unique_ptr<uint8_t[]> keys_;
    std::unique_ptr<uint8_t[]> flags_;
    std::unique_ptr<int32_t[]> parent_;
    std::unique_ptr<int32_t[]> queue_;

    // Square maps.
    uint8_t main_[Method1Grid::SQUARES] = {};
    uint8_t goal_[Method1Grid::SQUARES] = {};
    uint8_t startBox_[Method1Grid::SQUARES] = {};
    uint8_t static_[Method1Grid::SQUARES] = {};
    uint8_t dead_[Method1Grid::SQUARES] = {};
    uint8_t reachExpanded_[Method1Grid::SQUARES] = {};  // man of the position being expanded
    uint8_t reachMoved_[Method1Grid::SQUARES] = {};     // man after the push or pull
    uint8_t areaVisit_[Method1Grid::SQUARES] = {};      // closed-area collection
    uint8_t areaReachExpanded_[Method1Grid::SQUARES] = {};
    uint8_t areaReachMoved_[Method1Grid::SQUARES] = {};

    int boxCount_ = 0;
    int keyLength_ = 0;
    int hashShift_ = 0;
    int areaBoxLimit_ = 0;
    int freeArea_ = 0;
    int manSquare_ = 0;
    int64_t stored_ = 0;
    int forwardHead_ = 0, forwardTail_ = 0, forwardFrontier_ = 0;
    int backwardHead_ = 0, backwardTail_ = 0, backwardFrontier_ = 0;
    int meetSlot_ = -1, meetParent_ = -1;
    uint8_t meetSide_ = FORWARD;
    int chainStart_ = -1;
};

}  // namespace hm
