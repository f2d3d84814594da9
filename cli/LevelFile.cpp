#include "cli/LevelFile.h"

#include "board/LevelCollection.h"
#include "board/Xsb.h"
#include "document/AtomicFile.h"

namespace hm::cli {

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
    std::vector<CollectionLevel> texts = SplitLevels(content);
    if (texts.empty()) {
        error = "'" + path + "' holds no level";
        return false;
    }
    if (only > static_cast<int>(texts.size())) {
        error = "'" + path + "' has " + std::to_string(texts.size()) + " level(s), not " +
                std::to_string(only);
        return false;
    }
    for (const auto& text : texts) {
        if (only >= 1 && text.number != only) continue;
        LoadedLevel level;
        level.number = text.number;
        level.title = text.title;
        std::string message;
        if (ReadCollectionLevel(text, level.board, level.width, level.height, message) != XSB_OK) {
            error = "'" + path + "' level " + std::to_string(text.number) + ": " + message;
            return false;
        }
        levels.push_back(level);
    }
    return true;
}

void UseLevelSize(const LoadedLevel& level) {
    BoardWidth = level.width;
    BoardHeight = level.height;
}

}  // namespace hm::cli
