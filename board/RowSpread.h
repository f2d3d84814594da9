#pragma once
// Floods over row bit masks: bit c of a row word is the square in column c of that row.
// A level row has at most 60 columns, so a whole row fits one 64-bit word with the bits
// from 60 up always clear, and a flood advances along a whole row with a few word
// operations instead of visiting square by square. The word arrays are indexed by row
// with one clear word before the first row and after the last, so a flood reads the
// rows beside any row without a bounds test.

#include <bit>
#include <cstdint>

namespace hm {

// The squares of `open` joined to `seeds` along the row (seeds a subset of open).
// Adding the seeds to the open runs carries through each seeded run from its lowest
// seed to its end, so the changed bits are that part of the run (the carry leaves the
// run onto a closed bit, which the mask drops, and never goes past bit 60); the part
// below the lowest seed spreads one square per step, and runs are short.
inline uint64_t RowSpread(uint64_t seeds, uint64_t open) {
    uint64_t reach = seeds | (((open + seeds) ^ open) & open);
    for (;;) {
        const uint64_t wider = reach | ((reach >> 1) & open);
        if (wider == reach) return reach;
        reach = wider;
    }
}

// Spreads the reach of the start's row (spread along it already) over the other rows
// (`word` and `open` indexed by row, rows -1 and H clear); returns the rows reached, bit
// r for row r. It keeps a work list of rows (bit r: row r gained squares its neighbours
// have not seen yet; at most 60 rows, one word). Taking the lowest first lets a vertical run of
// rows go through in one pass. A row takes the squares of its changed neighbour that are
// open in it and not reached yet, and spreads them along itself; its earlier squares are
// spread already, so the union is its whole reach.
inline uint64_t SpreadRows(uint64_t* word, const uint64_t* open, int startRow) {
    uint64_t pending = uint64_t{1} << startRow;
    uint64_t rows = pending;
    while (pending != 0) {
        const int r = std::countr_zero(pending);
        pending &= pending - 1;
        const uint64_t from = word[r];
        const uint64_t up = from & open[r - 1] & ~word[r - 1];
        if (up != 0) {
            word[r - 1] |= RowSpread(up, open[r - 1]);
            pending |= uint64_t{1} << (r - 1);
        }
        const uint64_t down = from & open[r + 1] & ~word[r + 1];
        if (down != 0) {
            word[r + 1] |= RowSpread(down, open[r + 1]);
            pending |= uint64_t{1} << (r + 1);
        }
        rows |= pending;
    }
    return rows;
}

}  // namespace hm
