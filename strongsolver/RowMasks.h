#pragma once
// The free squares of a position as one bit mask per level row, and the man's area
// flooded over them a row at a time (see board/RowSpread.h): the floods of the searches
// by cells and of the box paths run for nearly every position and push, and a row
// flood touches a handful of words where a square-by-square flood visits every square.

#include <bit>
#include <cstdint>
#include <vector>

#include "board/RowSpread.h"
#include "strongsolver/Level.h"

namespace hm::strong {

// The number of set bits of a row word. Without the processor's bit count instruction
// in the build's target (plain x86-64 lacks it) std::popcount is a library call; the
// word operations here are inline and a few instructions fewer.
inline int RowBits(uint64_t w) {
#if defined(__POPCNT__) || !(defined(__x86_64__) || defined(__i386__))
    return std::popcount(w);
#else
    w -= (w >> 1) & 0x5555555555555555u;
    w = (w & 0x3333333333333333u) + ((w >> 2) & 0x3333333333333333u);
    w = (w + (w >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    return static_cast<int>((w * 0x0101010101010101u) >> 56);
#endif
}

// Free squares, row by row (bit x of row y: square y * width + x); rows -1 and height
// stay clear.
class FreeRows {
public:
    // Every square that is no wall free.
    explicit FreeRows(const Level& level)
        : row_(level.row.data()), col_(level.col.data()), word_(level.height + 2, 0) {
        for (int s = 0; s < level.squares; ++s)
            if (!level.wall[s]) Open(s);
    }
    void Open(int s) { word_[row_[s] + 1] |= uint64_t{1} << col_[s]; }
    void Close(int s) { word_[row_[s] + 1] &= ~(uint64_t{1} << col_[s]); }
    bool IsOpen(int s) const { return (word_[row_[s] + 1] >> col_[s]) & 1; }
    const uint64_t* Rows() const { return word_.data() + 1; }

private:
    const uint8_t* row_;
    const uint8_t* col_;
    std::vector<uint64_t> word_;
};

// The squares a flood reached, in the row layout of FreeRows.
class RowReach {
public:
    explicit RowReach(const Level& level)
        : width_(level.width),
          row_(level.row.data()),
          col_(level.col.data()),
          word_(level.height + 2, 0) {}

    // Floods the free squares joined to `start` (which counts as free); returns the
    // smallest square reached.
    int Flood(int start, const FreeRows& free) {
        uint64_t* word = word_.data() + 1;
        for (int r = first_; r <= last_; ++r) word[r] = 0;
        const int row = row_[start];
        const uint64_t seed = uint64_t{1} << col_[start];
        word[row] = RowSpread(seed, free.Rows()[row] | seed);
        const uint64_t rows = SpreadRows(word, free.Rows(), row);
        first_ = std::countr_zero(rows);
        last_ = static_cast<int>(std::bit_width(rows)) - 1;
        return first_ * width_ + std::countr_zero(word[first_]);
    }
    bool Reached(int s) const { return (word_[row_[s] + 1] >> col_[s]) & 1; }
    // The squares reached, one word per row (rows -1 and height clear, as in FreeRows).
    const uint64_t* Rows() const { return word_.data() + 1; }
    // The number of squares reached.
    int Count() const {
        int count = 0;
        for (int r = first_; r <= last_; ++r) count += RowBits(word_[r + 1]);
        return count;
    }
    // Calls f(square) for every square reached, row by row.
    template <class F>
    void ForEach(F f) const {
        const uint64_t* word = word_.data() + 1;
        for (int r = first_; r <= last_; ++r)
            for (uint64_t w = word[r]; w != 0; w &= w - 1) f(r * width_ + std::countr_zero(w));
    }

private:
    int width_;
    const uint8_t* row_;
    const uint8_t* col_;
    std::vector<uint64_t> word_;
    int first_ = 0, last_ = -1;  // the rows that may hold reached squares
};

// Counts the separate areas of free squares, flooding each from the first square not yet
// counted and taking it out of the squares left, up to `cap` areas (the features cap
// their floor-area counts, and the rest need not be flooded). `known`, when given, is one
// whole area flooded already (the man's, mostly the largest): it is counted without a
// flood.
class FloorAreaCount {
public:
    explicit FloorAreaCount(int height)
        : height_(height), left_(height + 2, 0), area_(height + 2, 0) {}

    int Count(const FreeRows& free, int cap, const uint64_t* known = nullptr) {
        return Count(
            free, cap, [](int, uint64_t, int) {}, known);
    }
    // The same, calling label(row, squares, area) with each row's squares of each area
    // flooded (bit x: column x), the areas numbered from 0; a `known` area is area 0 and
    // is not labelled.
    template <class Label>
    int Count(const FreeRows& free, int cap, Label label, const uint64_t* known = nullptr) {
        // Rows -1 and height of both arrays stay clear.
        uint64_t* left = left_.data() + 1;
        uint64_t* area = area_.data() + 1;
        const uint64_t* rows = free.Rows();
        int count = 0;
        if (known != nullptr) {
            for (int r = 0; r < height_; ++r) left[r] = rows[r] & ~known[r];
            count = 1;
        } else {
            for (int r = 0; r < height_; ++r) left[r] = rows[r];
        }
        for (int r = 0; r < height_ && count < cap;) {
            if (left[r] == 0) {
                ++r;
                continue;
            }
            ++count;
            area[r] = RowSpread(left[r] & (~left[r] + 1), left[r]);
            for (uint64_t reached = SpreadRows(area, left, r); reached != 0;
                 reached &= reached - 1) {
                const int k = std::countr_zero(reached);
                label(k, area[k], count - 1);
                left[k] &= ~area[k];
                area[k] = 0;
            }
        }
        return count;
    }

private:
    int height_;
    std::vector<uint64_t> left_, area_;  // free squares not yet counted; one area's squares
};

}  // namespace hm::strong
