#pragma once
// The pushes that bring one box from a square to another while every other box stays
// where it is: a breadth-first search over the box's square and the side the man pushed
// it from, the man walking around the box between pushes. The goal macro uses it to
// move a box into its place in a goal area, the box-move searches to list every place
// each box of a position can go, the answer builder to spell out a move of several
// pushes as single pushes.

#include <cstdint>
#include <vector>

#include "strongsolver/Level.h"
#include "strongsolver/Marks.h"
#include "strongsolver/RowMasks.h"

namespace hm::strong {

class BoxPath {
public:
    explicit BoxPath(const Level& level);

    // `boxAt` marks every box, the one on `from` included (it is moved and put back);
    // the man stands on `man`. Dead squares are never used. When
    // `endMan` >= 0 the man must be able to walk to it after the last push. On success
    // `squares` holds the box's square after each push (the man stands on the one
    // before: `from` for the first push). `boxes`, when given, lists the `count` boxes
    // `boxAt` marks (`from` among them), which spares a scan of the level for them.
    bool Find(uint8_t* boxAt, int man, int from, int to, int endMan, std::vector<int>& squares,
              const uint16_t* boxes = nullptr, int count = 0);
    // Every place the box on `from` can be pushed to with the other boxes where they
    // are: one entry per square and separate man's area round it (`behind` is the square
    // behind the last push, in that area), nearest first. The position's boxes must be
    // held (Hold); `manArea` marks the man's area with them all in place. A search over
    // a position asks this for each of its boxes, so the boxes are held once for all.
    struct Destination {
        Square to, behind;
        int pushes;
    };
    void Hold(const uint16_t* boxes, int count);
    void Release();
    void Destinations(uint8_t* boxAt, const Marks& manArea, Square from,
                      std::vector<Destination>& out);
    // Keeps the box on the squares `allowed` marks (null: anywhere); the array must
    // outlive the searches.
    void Confine(const uint8_t* allowed) { allowed_ = allowed; }

private:
    static constexpr int NO_SIDE = -1;

    void Sides(int box);
    // Closes the boxes of `boxAt` but the one on `from` in free_; returns the pushes the
    // man on `man` can make on it (start[d] 0 or NO_SIDE). Reopen() undoes it.
    void Enter(uint8_t* boxAt, int man, int from, int* start, const uint16_t* boxes, int count);
    void Reopen(uint8_t* boxAt, int from);

    const Level& level_;
    FreeRows free_;            // the squares free of walls and boxes during a search
    std::vector<int> boxes_;   // the boxes closed in free_ by this search
    std::vector<int> held_;    // the boxes closed in free_ by Hold
    RowReach reach_;           // the man's area of the last flood
    Marks seen_;               // per box square and push direction
    Marks sided_;              // box squares whose sides this search has worked out
    std::vector<int> side_;    // per box square and side: see Sides
    std::vector<int> parent_;  // node (square * DIRS + direction) it came from, -1 first
    std::vector<int> queue_;
    std::vector<int> depth_;  // per node: pushes from the start (Destinations)
    const uint8_t* allowed_ = nullptr;
};

}  // namespace hm::strong
