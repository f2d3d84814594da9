#pragma once
// A growable, ordered array of boards owned by value: an answer (start position first,
// solved position last) or the undo history. An index outside 0 to size - 1 is a
// programming error and throws std::out_of_range.

#include <vector>

#include "board/Board.h"

namespace hm {

class BoardArray {
public:
    int GetSize() const { return static_cast<int>(boards_.size()); }
    bool IsEmpty() const { return boards_.empty(); }
    // Shrinking drops the tail; growing appends fresh empty boards.
    void SetSize(int size);
    void RemoveAll() { boards_.clear(); }
    // Appends a copy and returns its index.
    int Add(const GBoard& board);
    void InsertAtFront(const GBoard& board);
    const GBoard& GetAt(int index) const;
    GBoard& GetAt(int index);
    void SetAt(int index, const GBoard& board);
    const GBoard& Last() const { return GetAt(GetSize() - 1); }
    // Takes the other array's size and a copy of each of its boards.
    void Copy(const BoardArray& other);

private:
    void Check(int index) const;
    std::vector<GBoard> boards_;
};

}  // namespace hm
