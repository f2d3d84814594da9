#include "cli/LevelFile.h"

#include <sstream>

#include "board/Xsb.h"
#include "document/AtomicFile.h"

namespace hm::cli {

namespace {

bool IsLevelRow(const std::string& line) {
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

}  // namespace

std::vector<LevelText> SplitLevels(const std::string& content) {
    std::vector<LevelText> levels;
    std::istringstream in(content);
    std::string line;
    bool inLevel = false;
    std::string pendingTitle;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (IsLevelRow(line)) {
            if (!inLevel) {
                levels.push_back({static_cast<int>(levels.size()) + 1, pendingTitle, {}});
                pendingTitle.clear();
                inLevel = true;
            } else {
                levels.back().text += '\n';
            }
            levels.back().text += line;
            continue;
        }
        inLevel = false;
        if (line.rfind("Title:", 0) == 0) {
            std::string title = line.substr(6);
            while (!title.empty() && title.front() == ' ') title.erase(0, 1);
            if (!levels.empty() && levels.back().title.empty())
                levels.back().title = title;
            else
                pendingTitle = title;
        }
    }
    return levels;
}

bool ReadFileBytes(const std::string& path, std::string& content, std::string& error) {
    switch (ReadWholeFile(path, content)) {
        case InputRead::OK:
            return true;
        case InputRead::TOO_LARGE:
            error = "'" + path + "' is larger than " + std::to_string(MAX_INPUT_FILE_BYTES >> 20) +
                    " MiB";
            return false;
        case InputRead::FAILED:
            break;
    }
    error = "cannot read '" + path + "'";
    return false;
}

bool LoadLevels(const std::string& path, int only, std::vector<LoadedLevel>& levels,
                std::string& error) {
    std::string content;
    if (!ReadFileBytes(path, content, error)) return false;
    std::vector<LevelText> texts = SplitLevels(content);
    if (texts.empty()) {
        error = "'" + path + "' holds no level";
        return false;
    }
    if (only > static_cast<int>(texts.size())) {
        error = "'" + path + "' has " + std::to_string(texts.size()) + " level(s), not " +
                std::to_string(only);
        return false;
    }
    int savedWidth = BoardWidth, savedHeight = BoardHeight;
    for (const auto& text : texts) {
        if (only >= 1 && text.number != only) continue;
        LoadedLevel level;
        level.number = text.number;
        level.title = text.title;
        std::istringstream in(text.text);
        int code = ReadXsb(in, level.board);
        if (code != XSB_OK) {
            error = "'" + path + "' level " + std::to_string(text.number) + ": " + XsbMessage(code);
            BoardWidth = savedWidth;
            BoardHeight = savedHeight;
            return false;
        }
        level.width = BoardWidth;
        level.height = BoardHeight;
        TakeManFromCells(level.board);
        levels.push_back(level);
    }
    BoardWidth = savedWidth;
    BoardHeight = savedHeight;
    return true;
}

void UseLevelSize(const LoadedLevel& level) {
    BoardWidth = level.width;
    BoardHeight = level.height;
}

}  // namespace hm::cli
