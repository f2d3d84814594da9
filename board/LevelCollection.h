#pragma once
// Level collections: text files that hold several XSB levels, as levels are shared.
// Levels are runs of level rows (square characters in any notation of board/LevelRows.h,
// at least one wall); anything else separates them: blank lines, comment lines starting
// with ';', title and metadata lines ("Title:", "Author:", ...) and free text. Each
// level's lines are kept as they stand and turned into XSB rows when it is read; CR LF
// and LF line ends read alike, and a UTF-8 byte order mark before the first line is
// skipped. A line that was meant as a row but holds a byte no notation has stays in its
// level, so that reading the level names the line and the character instead of giving
// a level cut in two.

#include <string>
#include <string_view>
#include <vector>

#include "board/Board.h"

namespace hm {

struct CollectionLevel {
    int number = 0;     // from 1, in file order
    std::string title;  // the "Title:" line of the level, else the comment line before it
    std::string text;   // the level's lines joined by line feeds, no final line end
    int firstLine = 1;  // the line of the file its first line stands on, from 1
};

// A code beside ReadXsb's: the level holds a byte that cannot be read as a square.
constexpr int LEVEL_UNREADABLE = 100;

// Splits a text into its levels; an empty list when it holds none. Never fails:
// bytes that belong to no level are skipped. A text without a level whose line looks
// like level rows that cannot be read gives that line as its one level.
std::vector<CollectionLevel> SplitLevels(std::string_view content);

// Reads one level's text with ReadXsb into `board` in editing form (the man taken from
// the cells as the XSB open command takes him). The level size is left as it was: on
// XSB_OK the size read is returned in `width` and `height` for the caller to install.
// Any other code is ReadXsb's, for XsbMessage.
int ReadLevelText(std::string_view text, GBoard& board, int& width, int& height);

// Reads a level of a collection as ReadLevelText does, its lines turned into XSB rows
// first. On any code but XSB_OK, `message` is the user's message in the current
// language (LEVEL_UNREADABLE names the line and the character).
int ReadCollectionLevel(const CollectionLevel& level, GBoard& board, int& width, int& height,
                        std::string& message);

// Reads the first level of a text that may be a collection; a text in which no level
// is found goes to ReadXsb as it stands, so bad text gets the reader's own message.
int ReadFirstLevel(std::string_view text, GBoard& board, int& width, int& height,
                   std::string& message);

}  // namespace hm
