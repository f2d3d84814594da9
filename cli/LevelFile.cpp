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
            // Shifting by 20 divides by 1048576, turning bytes into whole MiB.
            error = "'" + path + "' is larger than " + std::to_string(MAX_INPUT_FILE_BYTES >> 20) +
                    " MiB";
            return false;
        case InputRead::FAILED:
            break;
    }
    error = "cannot read '" + path + "'";
    return false;
}

bool SplitLevelFile(const std::string& path, std::vector<CollectionLevel>& levels,
                    std::string& error) {
    std::string content;
    if (!ReadFileBytes(path, content, error)) return false;
    levels = SplitLevels(content);
    if (!levels.empty()) return true;
    error = "'" + path + "' holds no level";
    return false;
}

bool IndexLevels(const std::string& path, int only, LevelTexts& texts, std::string& error,
                 const LevelCheck& check) {
    texts.path = path;
    if (!SplitLevelFile(path, texts.levels, error)) return false;
    if (only > static_cast<int>(texts.levels.size())) {
        error = "'" + path + "' has " + std::to_string(texts.levels.size()) + " level(s), not " +
                std::to_string(only);
        return false;
    }
    if (only >= 1) {
        CollectionLevel chosen = std::move(texts.levels[static_cast<size_t>(only - 1)]);
        texts.levels.assign(1, std::move(chosen));
    }
    // One board at a time: a bad level is an input error before anything is solved.
    LoadedLevel level;
    for (const CollectionLevel& text : texts.levels)
        if (!ReadIndexedLevel(path, text, level, error) || (check && !check(level, error)))
            return false;
    return true;
}

bool ReadIndexedLevel(const std::string& path, const CollectionLevel& text, LoadedLevel& level,
                      std::string& error) {
    level.number = text.number;
    level.title = text.title;
    std::string message;
    if (ReadCollectionLevel(text, level.board, level.width, level.height, message) == XSB_OK)
        return true;
    error = "'" + path + "' level " + std::to_string(text.number) + ": " + message;
    return false;
}

bool LoadLevels(const std::string& path, int only, std::vector<LoadedLevel>& levels,
                std::string& error) {
    LevelTexts texts;
    if (!IndexLevels(path, only, texts, error)) return false;
    for (const CollectionLevel& text : texts.levels) {
        LoadedLevel level;
        if (!ReadIndexedLevel(path, text, level, error)) return false;
        levels.push_back(level);
    }
    return true;
}

void UseLevelSize(const LoadedLevel& level) {
    BoardWidth = level.width;
    BoardHeight = level.height;
}

}  // namespace hm::cli
