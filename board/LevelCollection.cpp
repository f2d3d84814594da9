#include "board/LevelCollection.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

#include "board/LevelRows.h"
#include "board/Xsb.h"
#include "framework/Language.h"

namespace hm {

namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// The value of a "Title:" line (any letter case), or false for another line.
bool TitleValue(std::string_view line, std::string_view& value) {
    constexpr std::string_view KEY = "title:";
    if (line.size() < KEY.size()) return false;
    for (size_t i = 0; i < KEY.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(line[i])) != KEY[i]) return false;
    value = Trimmed(line.substr(KEY.size()));
    return true;
}

}  // namespace

std::vector<CollectionLevel> SplitLevels(std::string_view content) {
    constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    if (content.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK)
        content.remove_prefix(BYTE_ORDER_MARK.size());
    std::vector<CollectionLevel> levels;
    CollectionLevel unreadable;  // the first unreadable line outside any level
    int lineNumber = 0;
    std::vector<bool> titled;  // per level: its title came from a "Title:" line
    bool inLevel = false;
    std::string pendingTitle;    // a "Title:" line waiting for the level after it
    std::string pendingComment;  // the last comment line since the previous level
    // The line at `from` without its line end; `from` moves past it.
    auto nextLine = [&content](size_t& from) {
        size_t end = content.find('\n', from);
        if (end == std::string_view::npos) end = content.size();
        std::string_view line = content.substr(from, end - from);
        from = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line;
    };
    size_t start = 0;
    while (start < content.size()) {
        const std::string_view line = nextLine(start);
        ++lineNumber;

        const LineKind kind = ClassifyLine(line);
        // An unreadable line goes with the level it stands in, starts the level whose rows
        // follow it, or makes one of its own when it holds a whole level; elsewhere it is
        // kept in case no level is found.
        const auto rowsFollow = [&] {
            size_t from = start;
            return from < content.size() && ClassifyLine(nextLine(from)) == LineKind::ROWS;
        };
        const bool row = kind == LineKind::ROWS ||
                         (kind == LineKind::UNREADABLE &&
                          (inLevel || line.find('|') != std::string_view::npos || rowsFollow()));
        if (kind == LineKind::UNREADABLE && !row) {
            if (unreadable.text.empty()) {
                unreadable.text = line;
                unreadable.firstLine = lineNumber;
            }
            inLevel = false;
            continue;
        }
        if (row) {
            if (!inLevel) {
                CollectionLevel level;
                level.number = static_cast<int>(levels.size()) + 1;
                level.firstLine = lineNumber;
                titled.push_back(!pendingTitle.empty());
                level.title = titled.back() ? pendingTitle : pendingComment;
                levels.push_back(std::move(level));
                pendingTitle.clear();
                pendingComment.clear();
                inLevel = true;
            } else {
                levels.back().text += '\n';
            }
            levels.back().text.append(line);
            continue;
        }
        inLevel = false;
        std::string_view value;
        if (TitleValue(line, value)) {
            // Titles stand after their level in most collections, before it in some:
            // the title goes to the level before it unless that one has its own.
            if (!levels.empty() && !titled.back() && pendingTitle.empty()) {
                levels.back().title = value;
                titled.back() = true;
            } else {
                pendingTitle = value;
            }
        } else if (!line.empty() && line.front() == ';') {
            std::string_view comment = Trimmed(line.substr(1));
            if (!comment.empty()) pendingComment = comment;
        }
    }
    if (levels.empty() && !unreadable.text.empty()) {
        unreadable.number = 1;
        levels.push_back(std::move(unreadable));
    }
    return levels;
}

int ReadLevelText(std::string_view text, GBoard& board, int& width, int& height) {
    const int oldWidth = BoardWidth, oldHeight = BoardHeight;
    std::istringstream in{std::string(text)};
    const int code = ReadXsb(in, board);
    if (code == XSB_OK) {
        width = BoardWidth;
        height = BoardHeight;
        TakeManFromCells(board);
    }
    BoardWidth = oldWidth;
    BoardHeight = oldHeight;
    return code;
}

namespace {

// "Line 3, character 5 ('x')", the byte shown as a number when it is no printable
// character.
std::string UnreadableMessage(int line, size_t column, unsigned char byte) {
    char shown[16];
    if (byte >= 0x21 && byte < 0x7F)
        std::snprintf(shown, sizeof shown, "'%c'", byte);
    else
        std::snprintf(shown, sizeof shown, "0x%02X", byte);
    const std::string place = std::to_string(line);
    const std::string at = std::to_string(column);
    return Pick("Line ", "第") + place + Pick(", character ", "行第") + at +
           Pick(" (", "个字符（") + shown +
           Pick(") cannot be read as a square of a level.", "）不是关卡中的方格，无法读取。");
}

}  // namespace

int ReadCollectionLevel(const CollectionLevel& level, GBoard& board, int& width, int& height,
                        std::string& message) {
    std::string rows;
    std::string_view text = level.text;
    int line = level.firstLine;
    while (true) {
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string_view part = text.substr(0, end);
        if (!rows.empty()) rows += '\n';
        if (const size_t column = ExpandRowLine(part, rows); column != 0) {
            message = UnreadableMessage(line, column, static_cast<unsigned char>(part[column - 1]));
            return LEVEL_UNREADABLE;
        }
        // One row past the tallest level is enough for the reader to refuse it.
        if (std::count(rows.begin(), rows.end(), '\n') >= MAX_SIZE || end == text.size()) break;
        text.remove_prefix(end + 1);
        ++line;
    }
    const int code = ReadLevelText(rows, board, width, height);
    if (code != XSB_OK) message = XsbMessage(code);
    return code;
}

int ReadFirstLevel(std::string_view text, GBoard& board, int& width, int& height,
                   std::string& message) {
    const std::vector<CollectionLevel> levels = SplitLevels(text);
    if (levels.empty()) {
        const int code = ReadLevelText(text, board, width, height);
        if (code != XSB_OK) message = XsbMessage(code);
        return code;
    }
    return ReadCollectionLevel(levels.front(), board, width, height, message);
}

}  // namespace hm
