#pragma once
// XSB level text: one line per row, one character per square. The people destination
// has no notation in XSB and is neither read nor written. Text is handled as bytes:
// the reader folds CR LF into one line end (a lone CR ends the reading), the writer
// writes CR LF between rows and none after the last.

#include <istream>
#include <ostream>
#include <string>

#include "board/Board.h"

namespace hm {

constexpr int XSB_OK = 0;
constexpr int XSB_WIDTH_ZERO = 1;  // line ends but no square character
constexpr int XSB_TOO_WIDE = 3;    // a 61st square in a row
constexpr int XSB_TOO_HIGH = 4;    // a 61st row would start
constexpr int XSB_ONE_LINE = 7;    // empty, or ended before any line end

// Reads squares into the target board (all 3600 cells cleared first) until the end of
// the input or the first character outside the XSB set; on XSB_OK sets BoardWidth and
// BoardHeight. The board's man position is not set: the caller takes it from the cells.
int ReadXsb(std::istream& in, GBoard& board);

// Writes the squares inside the level, trailing spaces included.
void WriteXsb(std::ostream& out, const GBoard& board);

// The user's message for a nonzero reader code, in the current language.
std::string XsbMessage(int code);

}  // namespace hm
