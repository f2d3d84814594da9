#pragma once
// Level files for the command line: a single XSB level or a collection of levels, split
// by the collection reader the application uses (board/LevelCollection.h). Each level's
// text is handed to ReadXsb unchanged.

#include <functional>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/LevelCollection.h"

namespace hm::cli {

// Reads a whole file; false with `error` set when it cannot be read.
bool ReadFileBytes(const std::string& path, std::string& content, std::string& error);

// A level ready for use: the board in editing form (man taken from the cells as the
// XSB open command does) with the level size that goes with it.
struct LoadedLevel {
    int number = 0;
    std::string title;
    GBoard board;
    int width = 0;
    int height = 0;
};

// Reads the levels of a file (all of them, or only `only` when it is 1 or more).
// False with `error` set when the file cannot be read, holds no level, has no level
// `only`, or a level's text is refused by the reader (its message is given).
bool LoadLevels(const std::string& path, int only, std::vector<LoadedLevel>& levels,
                std::string& error);

// Reads a file and splits it into its levels' texts; false with `error` set when it
// cannot be read or holds no level.
bool SplitLevelFile(const std::string& path, std::vector<CollectionLevel>& levels,
                    std::string& error);

// The levels of a file as text, not yet read into boards: a collection of many levels
// costs about its file size, and each level is read when it is solved.
struct LevelTexts {
    std::string path;
    std::vector<CollectionLevel> levels;  // all of them, or only the one asked for
};

// Reads and splits a file (all levels, or only `only` when it is 1 or more) and checks
// that every level's text reads, keeping no board. False with `error` set as for
// LoadLevels.
// `check`, when given, sees each level read and may refuse it (false with `error` set).
using LevelCheck = std::function<bool(const LoadedLevel& level, std::string& error)>;
bool IndexLevels(const std::string& path, int only, LevelTexts& texts, std::string& error,
                 const LevelCheck& check = {});

// Reads one level of an indexed file into a board; false with `error` set when its text
// is refused.
bool ReadIndexedLevel(const std::string& path, const CollectionLevel& text, LoadedLevel& level,
                      std::string& error);

// Makes a loaded level's size the current level size.
void UseLevelSize(const LoadedLevel& level);

}  // namespace hm::cli
