/*
 * Keeps boards in a vector where GetAt and SetAt go through Check; Add and InsertAtFront create a
 * fresh board and fill it with GBoard::CopyFrom, so its squares outside the level start as floor.
 */
#include "board/BoardArray.h"

#include <stdexcept>

namespace hm {

void BoardArray::SetSize(int size) {
    // A negative size would turn into a huge one in the cast to size_t.
    if (size < 0) throw std::out_of_range("BoardArray::SetSize");
    boards_.resize(static_cast<size_t>(size));
}

int BoardArray::Add(const GBoard& board) {
    boards_.emplace_back();
    boards_.back().CopyFrom(board);
    return GetSize() - 1;
}

void BoardArray::InsertAtFront(const GBoard& board) {
    boards_.emplace(boards_.begin());
    boards_.front().CopyFrom(board);
}

// Last on an empty array asks for index -1 and so throws here too.
void BoardArray::Check(int index) const {
    if (index < 0 || index >= GetSize()) throw std::out_of_range("BoardArray index");
}

const GBoard& BoardArray::GetAt(int index) const {
    Check(index);
    return boards_[static_cast<size_t>(index)];
}

GBoard& BoardArray::GetAt(int index) {
    Check(index);
    return boards_[static_cast<size_t>(index)];
}

void BoardArray::SetAt(int index, const GBoard& board) {
    GetAt(index).CopyFrom(board);
}

void BoardArray::Copy(const BoardArray& other) {
    if (this == &other) return;
    SetSize(other.GetSize());
    for (int i = 0; i < other.GetSize(); ++i)
        boards_[static_cast<size_t>(i)].CopyFrom(other.GetAt(i));
}

}  // namespace hm
