#include "board/LevelCollection.h"

#include <cctype>
#include <sstream>

#include "board/Xsb.h"

namespace hm {

namespace {

// A row of a level: square characters only, with at least one wall (every row of an
// enclosed level has one, and a line of spaces is a blank line).
bool IsLevelRow(std::string_view line) {
    bool wall = false;
    for (char c : line) {
        switch (c) {
            case '#':
                wall = true;
                break;
            case ' ':
            case '=':
            case '@':
            case '$':
            case '.':
            case '+':
            case '%':
            case '*':
                break;
            default:
                return false;
        }
    }
    return wall;
}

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
    std::vector<CollectionLevel> levels;
    std::vector<bool> titled;  // per level: its title came from a "Title:" line
    bool inLevel = false;
    std::string pendingTitle;    // a "Title:" line waiting for the level after it
    std::string pendingComment;  // the last comment line since the previous level
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string_view::npos) end = content.size();
        std::string_view line = content.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        if (IsLevelRow(line)) {
            if (!inLevel) {
                CollectionLevel level;
                level.number = static_cast<int>(levels.size()) + 1;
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

int ReadFirstLevel(std::string_view text, GBoard& board, int& width, int& height) {
    const std::vector<CollectionLevel> levels = SplitLevels(text);
    if (levels.empty()) return ReadLevelText(text, board, width, height);
    return ReadLevelText(levels.front().text, board, width, height);
}

}  // namespace hm
