#include "board/LevelRows.h"

#include <algorithm>
#include <cctype>

#include "board/Board.h"

namespace hm {

namespace {

constexpr size_t MAX_ROW_SQUARES = MAX_SIZE + 1;

// The XSB character of a square character of any notation, or '\0'.
char SquareOf(unsigned char c) {
    switch (c) {
        case ' ':
        case '=':
        case '#':
        case '@':
        case '$':
        case '.':
        case '+':
        case '%':
        case '*':
            return static_cast<char>(c);
        case '-':
        case '_':
            return ' ';
        case 'p':
            return '@';
        case 'P':
            return '+';
        case 'b':
            return '$';
        case 'B':
            return '*';
        default:
            return '\0';
    }
}

// Walks a line once; `rows` may be null to check only. `wall` tells whether a wall was
// seen. Returns as ExpandRowLine does.
size_t Walk(std::string_view line, std::string* rows, bool& wall) {
    size_t count = 0;
    size_t countColumn = 0;  // 1-based column of the count being read, 0 for none
    size_t rowSquares = 0;
    size_t rowCount = 1;  // rows past the tallest level are checked but not kept
    for (size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c >= '0' && c <= '9') {
            if (countColumn == 0) countColumn = i + 1;
            count = std::min(count * 10 + (c - '0'), MAX_ROW_SQUARES);
            continue;
        }
        if (c == '|') {
            if (countColumn != 0) return countColumn;
            // A separator after the last row ends the level and makes no empty row.
            if (rows && i + 1 < line.size() && rowCount <= MAX_SIZE) rows->push_back('\n');
            ++rowCount;
            rowSquares = 0;
            continue;
        }
        const char square = SquareOf(c);
        if (square == '\0') return i + 1;
        if (countColumn != 0 && count == 0) return countColumn;
        wall = wall || square == '#';
        size_t times = countColumn != 0 ? count : 1;
        countColumn = 0;
        count = 0;
        for (; times > 0 && rowSquares < MAX_ROW_SQUARES; --times, ++rowSquares)
            if (rows && rowCount <= MAX_SIZE + 1) rows->push_back(square);
    }
    if (countColumn != 0) return countColumn;
    return 0;
}

bool IsWordByte(unsigned char c) {
    return std::isalpha(c) || c >= 0x80;
}

// A line that was meant as level rows: it starts with a wall, perhaps after blanks and a
// count, and holds no word (two letters in a row other than the man and box letters).
bool LooksLikeRows(std::string_view line) {
    size_t i = 0;
    while (i < line.size() && line[i] == ' ') ++i;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size() || line[i] != '#') return false;
    for (size_t j = 1; j < line.size(); ++j) {
        const auto a = static_cast<unsigned char>(line[j - 1]);
        const auto b = static_cast<unsigned char>(line[j]);
        if (IsWordByte(a) && IsWordByte(b) && (SquareOf(a) == '\0' || SquareOf(b) == '\0'))
            return false;
    }
    return true;
}

}  // namespace

LineKind ClassifyLine(std::string_view line) {
    bool wall = false;
    if (Walk(line, nullptr, wall) == 0) return wall ? LineKind::ROWS : LineKind::NOT_ROWS;
    return LooksLikeRows(line) ? LineKind::UNREADABLE : LineKind::NOT_ROWS;
}

size_t ExpandRowLine(std::string_view line, std::string& rows) {
    bool wall = false;
    return Walk(line, &rows, wall);
}

}  // namespace hm
