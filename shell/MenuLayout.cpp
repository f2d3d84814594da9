#include "shell/MenuLayout.h"

#include "document/Commands.h"
#include "framework/Language.h"

namespace hm {

namespace {

constexpr int SEP = MENU_SEPARATOR;

const std::vector<PopupLayout>& Popups() {
    static const std::vector<PopupLayout> popups = {
        {"&File",
         "文件(&F)",
         {ID_FILE_NEW, SEP, ID_FILE_OPEN, ID_OPEN_XSB, ID_PREVIOUS_LEVEL, ID_NEXT_LEVEL,
          ID_NEXT_UNSOLVED, SEP, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_SAVE_XSB, ID_EXPORT_SOLUTIONS,
          SEP, ID_FILE_MRU_FILE1, SEP, ID_APP_EXIT}},
        {"&Edit",
         "编辑(&E)",
         {ID_EDIT_UNDO, ID_EDIT_REDO, SEP, ID_EDIT_COPY, ID_EDIT_PASTE, SEP, ID_TOOL_WALL,
          ID_TOOL_FLOOR, ID_TOOL_BOX, ID_TOOL_PEOPLE, ID_HINT_TOGGLE_GOAL, ID_TOOL_DEST_OF_PEOPLE,
          SEP, ID_TOOL_TRY_PLAY, ID_PLAY_MODE, ID_REVERSE_PLAY, ID_HINT, ID_SAVE_SNAPSHOT, SEP,
          ID_EDIT_MODE, ID_SET_SIZE, ID_RESIZE}},
        {"&Solve",
         "求解(&S)",
         {ID_METHOD1, ID_METHOD4, SEP, ID_METHOD4_BEST_PUSH, ID_METHOD4_BEST_PUSH_MOVE,
          ID_METHOD4_BEST_MOVE_PUSH, SEP, ID_STRONG_SOLVE, ID_SOLVE_FROM_HERE, SEP,
          ID_METHOD4_OPTIONS}},
        {"&Answer",
         "解法(&A)",
         {ID_LOAD_ANSWER, ID_SAVE_ANSWER, ID_SOLUTIONS, SEP, ID_LOAD_LURD, ID_EXPORT_LURD, SEP,
          ID_OPTIMIZE}},
        {"&View",
         "查看(&V)",
         {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_VIEW_SKIN, SEP, ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT,
          ID_VIEW_ZOOM_FIT, SEP, ID_FIRST, ID_PREVIOUS, ID_NEXT, ID_LAST, SEP, ID_PREVIOUS_MOVE,
          ID_NEXT_MOVE, ID_PLAY_PAUSE, ID_PLAY_FASTER, ID_PLAY_SLOWER}},
        {"&Help", "帮助(&H)", {ID_HELP_SHORTCUTS, SEP, ID_APP_ABOUT}},
    };
    return popups;
}

struct WindowCommand {
    int id;
    const char* english;
    const char* chinese;
};

constexpr WindowCommand WINDOW_COMMANDS[] = {
    {ID_FILE_MRU_FILE1, "Recent File", "最近文件"},
    {ID_APP_EXIT, "E&xit", "退出(&X)"},
    {ID_VIEW_TOOLBAR, "&Toolbar", "工具栏(&T)"},
    {ID_VIEW_STATUS_BAR, "&Status bar", "状态栏(&S)"},
    {ID_VIEW_ZOOM_IN, "Zoom in\t+", "放大\t+"},
    {ID_VIEW_ZOOM_OUT, "Zoom out\t-", "缩小\t-"},
    {ID_VIEW_ZOOM_FIT, "&Zoom to fit\tCtrl+0", "缩放到适合窗口(&Z)\tCtrl+0"},
    {ID_PLAY_PAUSE, "Pla&y / Pause\tSpace", "播放/暂停(&Y)\tSpace"},
    {ID_PLAY_FASTER, "Play f&aster\t]", "加快播放(&A)\t]"},
    {ID_PLAY_SLOWER, "Play slo&wer\t[", "减慢播放(&W)\t["},
    {ID_VIEW_SKIN, "S&kin", "皮肤(&K)"},
    {ID_SKIN_CLASSIC, "&Classic", "经典(&C)"},
    {ID_SKIN_MODERN, "&Modern", "现代(&M)"},
    {ID_HELP_SHORTCUTS, "&Keyboard shortcuts...\tF1", "键盘快捷键(&K)...\tF1"},
};

// One line a group of buttons; the play aids sit next to the play-mode button.
// clang-format off
constexpr int TOOLBAR[] = {
    ID_FILE_NEW, ID_FILE_OPEN, ID_OPEN_XSB, ID_FILE_SAVE, SEP,
    ID_EDIT_UNDO, ID_EDIT_REDO, ID_EDIT_MODE, SEP,
    ID_TOOL_WALL, ID_TOOL_BOX, ID_TOOL_FLOOR, ID_TOOL_PEOPLE, SEP,
    ID_TOOL_TRY_PLAY, ID_PLAY_MODE, ID_REVERSE_PLAY, ID_HINT, ID_SOLVE_FROM_HERE, SEP,
    ID_METHOD4, SEP,
    ID_FIRST, ID_PREVIOUS, ID_NEXT, ID_LAST, ID_OPTIMIZE, SEP,
    ID_PLAY_PAUSE,
};
// clang-format on

}  // namespace

std::span<const PopupLayout> MenuLayout() {
    return Popups();
}

const char* WindowCommandCaption(int id) {
    // The language is chosen at each call, so a caption already fetched does not follow a later
    // change.
    for (const WindowCommand& command : WINDOW_COMMANDS)
        if (command.id == id) return Pick(command.english, command.chinese);
    return nullptr;
}

std::span<const int> ToolbarLayout() {
    // The array has static storage, so the span may be kept.
    return TOOLBAR;
}

}  // namespace hm
