#pragma once
// The modal dialogs as plain data holders: the opener presets the members, the dialog
// runs, and on OK the opener reads them back. The range checks that a dialog applies
// on OK live here so that every implementation refuses the same values.

#include <optional>
#include <string>
#include <vector>

namespace hm {

// Level size ("Size" / "设置游戏区大小"): both 3 to 60.
struct SizeDialogData {
    int height = 0;
    int width = 0;
};

// Where Resize adds or cuts columns (rows): at the end (right, bottom), at the start
// (left, top), or shared between both sides (the odd one at the end).
enum class ResizeSide { END = 0, START = 1, BOTH = 2 };

// Resize: the new width and height (3 to 60 each) and the sides that change.
struct ResizeDialogData {
    int width = 0;
    int height = 0;
    ResizeSide columns = ResizeSide::END;
    ResizeSide rows = ResizeSide::END;
};

// LURD text typed or pasted by the user (up to 1,048,576 characters).
struct LurdInputDialogData {
    static constexpr size_t MAX_TEXT = 0x100000;
    std::string text;
};

// LURD text shown read-only for copying.
struct LurdViewDialogData {
    std::string text;
};

// "Optimization Options" / "优化选项".
struct OptimizeDialogData {
    int numBoxes = 4;       // 2 to 99999
    int quality = 0;        // radio index: 0 Quicker, 1 Better; -1 when none is checked
    int mode = 0;           // radio index 0, 1, 2; -1 when none is checked
    int maxStates = 0;      // 0 to 2147483647, 0 = unlimited
    int beginStep = 0;      // 0 to 2147483647
    bool thorough = false;  // repeated passes under a time budget instead of one pass
};

// "Search method 4 options" / "求解算法4.0设定".
struct Method4OptionsDialogData {
    int timeLimit = 10;  // seconds, 0 to 2147483647
    bool skipPhase1 = false;
    bool skipPhase2 = false;
    int memoryLimit = 1024;  // megabytes a solve may use, 1 to 2147483647
    int solveTimeLimit = 0;  // seconds a solve may run, 0 (none) to 2147483647
};

// The solutions library's entries of a level ("Solutions"), texts in the current
// language; `chosen` is the row to take up on OK.
struct SolutionsDialogData {
    struct Row {
        int moves = 0;
        int pushes = 0;
        std::string kind;  // solution or saved position
        std::string origin;
        std::string date;
    };
    std::vector<Row> rows;
    int chosen = 0;
};

// A range check as the dialogs apply it on OK: nothing when the value is allowed,
// otherwise the message naming the range (the dialog then stays open).
std::optional<std::string> CheckRange(long long value, long long low, long long high);

std::optional<std::string> Validate(const SizeDialogData& data);
std::optional<std::string> Validate(const ResizeDialogData& data);
std::optional<std::string> Validate(const OptimizeDialogData& data);
std::optional<std::string> Validate(const Method4OptionsDialogData& data);

}  // namespace hm
