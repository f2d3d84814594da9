#pragma once
// Level collections: text files that hold several XSB levels, as levels are shared.
// Levels are runs of level rows (XSB square characters only, at least one wall);
// anything else separates them: blank lines, comment lines starting with ';', title
// and metadata lines ("Title:", "Author:", ...) and free text. Each level's rows are
// kept as they stand, for ReadXsb to read; CR LF and LF line ends read alike.

#include <string>
#include <string_view>
#include <vector>

#include "board/Board.h"

namespace hm {

struct CollectionLevel {
    int number = 0;     // from 1, in file order
    std::string title;  // the "Title:" line of the level, else the comment line before it
    std::string text;   // the level's rows joined by line feeds, no final line end
};

// Splits a text into its levels; an empty list when it holds none. Never fails:
// bytes that belong to no level are skipped.
std::vector<CollectionLevel> SplitLevels(std::string_view content);

// Reads one level's text with ReadXsb into `board` in editing form (the man taken from
// the cells as the XSB open command takes him). The level size is left as it was: on
// XSB_OK the size read is returned in `width` and `height` for the caller to install.
// Any other code is ReadXsb's, for XsbMessage.
int ReadLevelText(std::string_view text, GBoard& board, int& width, int& height);

// Reads the first level of a text that may be a collection; a text in which no level
// is found goes to ReadXsb as it stands, so bad text gets the reader's own message.
int ReadFirstLevel(std::string_view text, GBoard& board, int& width, int& height);

}  // namespace hm
