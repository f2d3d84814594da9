#pragma once
// A position as the searches store it: the man's square (the smallest square of his
// area), then the squares of the boxes in ascending order, 16 bits each. RecordView
// reads a stored record by name; ChildRecord builds the record of a position one box
// move away from another. Both are views over the store's flat layout, which the state
// table, the corral test and the answer builder read as it is.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "strongsolver/Square.h"

namespace hm::strong {

class RecordView {
public:
    explicit RecordView(const uint16_t* data) : data_(data) {}

    Square Man() const { return Square(data_[0]); }
    // The square of box i of the position (0 for the one on the smallest square).
    Square Box(int i) const { return Square(data_[1 + i]); }
    // The boxes' squares, ascending: what the assignment and the corral test read.
    const uint16_t* Boxes() const { return data_ + 1; }
    // The whole record, as the state table stores it.
    const uint16_t* Data() const { return data_; }

private:
    const uint16_t* data_;
};

class ChildRecord {
public:
    explicit ChildRecord(int boxes) : boxes_(boxes), data_(static_cast<std::size_t>(boxes) + 1) {}

    // The boxes of `parent` with box `moved` on square `to`, kept in ascending order;
    // the man is set apart (SetMan).
    // The boxes are copied as they are, then only the ones between the moved box's old
    // and new places shift by one: a push moves a box past few others.
    void MoveBox(RecordView parent, int moved, Square to) {
        const uint16_t* from = parent.Boxes();
        uint16_t* child = data_.data() + 1;
        std::copy(from, from + boxes_, child);
        const int square = to.Index();
        int pos = moved;
        if (square > child[pos]) {
            for (; pos + 1 < boxes_ && child[pos + 1] < square; ++pos) child[pos] = child[pos + 1];
        } else {
            for (; pos > 0 && child[pos - 1] > square; --pos) child[pos] = child[pos - 1];
        }
        child[pos] = static_cast<uint16_t>(square);
    }
    void SetMan(Square man) { data_[0] = static_cast<uint16_t>(man.Index()); }
    void SetBox(int i, Square square) {
        data_[1 + static_cast<std::size_t>(i)] = static_cast<uint16_t>(square.Index());
    }

    RecordView View() const { return RecordView(data_.data()); }
    const uint16_t* Boxes() const { return data_.data() + 1; }
    const uint16_t* Data() const { return data_.data(); }

private:
    int boxes_;
    std::vector<uint16_t> data_;
};

}  // namespace hm::strong
