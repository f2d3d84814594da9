#pragma once
// Level rows as level files write them. Besides XSB's own square characters, a line may
// use '-' or '_' for floor, 'p'/'P' for the man (on a goal) and 'b'/'B' for a box (on a
// goal), run counts ("5#" for "#####", "#3-#" for "#   #") and '|' between rows, so a
// whole level may stand on one line. Such a line is turned into plain XSB rows for
// ReadXsb, which stays the one reader of squares.

#include <cstddef>
#include <string>
#include <string_view>

namespace hm {

enum class LineKind {
    NOT_ROWS,    // a blank line, a comment, a title, free text
    ROWS,        // one or more level rows, at least one wall among them
    UNREADABLE,  // looks like level rows but holds a byte that cannot be read
};

LineKind ClassifyLine(std::string_view line);

// Appends the plain XSB rows of `line` to `rows`, rows separated by line feeds, no line
// feed at the end. Returns 0, or the 1-based column of the first byte that cannot be
// read (a count with no square after it, or a count of 0, is unreadable at its first
// digit). Rows stop growing one square past the widest level and one row past the
// tallest, so that ReadXsb refuses them as too large without a large count or a long
// line costing memory.
size_t ExpandRowLine(std::string_view line, std::string& rows);

}  // namespace hm
