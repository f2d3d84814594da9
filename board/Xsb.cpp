/*
 * Turns XSB text into board cells and back through a pair of character tables, and words the
 * reader's error codes for the user. ReadXsb clears the board before it reads but sets the shared
 * level size only on success, so after an error code the old size stands beside cleared or partly
 * filled cells. WriteXsb takes the extent of its output from that same size.
 */
#include "board/Xsb.h"

#include "framework/Language.h"

namespace hm {

namespace {

// The cell byte of a square character, or -1 for a character outside the set.
int CellOf(int c) {
    switch (c) {
        case ' ':
        case '=':
            return 0x00;
        case '#':
            return 0x01;
        case '@':
            return 0x10;
        case '$':
            return 0x20;
        case '.':
            return 0x40;
        case '+':
        case '%':
            return 0x50;
        case '*':
            return 0x60;
        default:
            return -1;
    }
}

// Two characters do not survive a round trip: '=' comes back as a space and '%' as '+', since each
// cell value has one character here.
char CharOf(uint8_t cell) {
    switch (cell) {
        case 0x00:
            return ' ';
        case 0x01:
            return '#';
        case 0x10:
            return '@';
        case 0x20:
            return '$';
        case 0x40:
            return '.';
        case 0x50:
            return '+';
        case 0x60:
            return '*';
        default:
            return '\0';
    }
}

}  // namespace

int ReadXsb(std::istream& in, GBoard& board) {
    // A clean grid; empty input holds no level.
    for (auto& row : board.cells)
        for (auto& cell : row) cell = CELL_FLOOR;
    if (in.peek() == std::char_traits<char>::eof()) return XSB_ONE_LINE;

    // Squares row by row until the input ends or leaves the XSB set.
    int row = 0;
    int column = 0;
    int widest = 0;
    for (;;) {
        int c = in.get();
        if (c == std::char_traits<char>::eof()) break;
        if (c == '\r') {
            if (in.peek() != '\n') break;  // a lone carriage return ends the reading
            c = in.get();
        }
        if (c == '\n') {
            ++row;
            // The 60th line feed is refused even when nothing follows it, since row index 60 would
            // lie past the grid.
            if (row >= MAX_SIZE) return XSB_TOO_HIGH;
            column = 0;
            continue;
        }
        int cell = CellOf(c);
        if (cell < 0) break;
        if (column >= MAX_SIZE) return XSB_TOO_WIDE;
        board.cells[row][column] = static_cast<uint8_t>(cell);
        ++column;
        if (column > widest) widest = column;
    }

    // The size, or why there is none.
    if (row == 0) return XSB_ONE_LINE;
    if (widest == 0) return XSB_WIDTH_ZERO;
    BoardWidth = widest;
    // Line ends are counted, not filled rows: "##\n##" gives 2, and a closing line feed adds a row
    // of floor, giving 3.
    BoardHeight = row + 1;
    return XSB_OK;
}

void WriteXsb(std::ostream& out, const GBoard& board) {
    std::string text;
    text.reserve(static_cast<size_t>(BoardHeight * (BoardWidth + 2)));
    for (int y = 0; y < BoardHeight; ++y) {
        for (int x = 0; x < BoardWidth; ++x) {
            char c = CharOf(board.cells[y][x]);
            if (c != '\0') text += c;
        }
        // The last row gets no line end, as ReadXsb would count one more row from it.
        if (y + 1 < BoardHeight) text += "\r\n";
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string XsbMessage(int code) {
    switch (code) {
        case XSB_WIDTH_ZERO:
            return Pick("The width is 0.", "发现宽度等于0。");
        case XSB_TOO_WIDE:
            return Pick("The width is too large.", "宽度超过程序允许值。");
        case XSB_TOO_HIGH:
            return Pick("The height is too large.", "高度超过程序允许值。");
        case XSB_ONE_LINE:
            return Pick("The height is only one line.", "高度只有一行。");
        default:
            return {};
    }
}

}  // namespace hm
