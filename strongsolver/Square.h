#pragma once
// A square of the level as the strong solver numbers it (y * width + x), as a value of
// its own: a square is never taken for a box's place in a record, a count or a
// direction. Level turns squares into their neighbours and tells what stands on them;
// the tables indexed by square (Level's, Position's, the marks) take Index(). It is one
// int: the hot loops compile as they would on the bare index.

namespace hm::strong {

class Square {
public:
    constexpr Square() = default;
    constexpr explicit Square(int index) : index_(index) {}
    // No square: what a query answers when there is none.
    static constexpr Square None() { return Square(); }

    constexpr int Index() const { return index_; }
    constexpr bool Valid() const { return index_ >= 0; }

    friend constexpr bool operator==(Square, Square) = default;
    friend constexpr auto operator<=>(Square, Square) = default;

private:
    int index_ = -1;
};

}  // namespace hm::strong
