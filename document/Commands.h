#pragma once
// The document's command table: the single source from which the shell builds its
// menus, shortcuts and toolbar, and through which tests drive commands by id. Each
// entry has the command id, the English and Chinese menu captions (a tab separates the
// shortcut text), the enabling rule, the radio rule and the action.

#include <span>
#include <string>

namespace hm {

class CTolvaneDoc;

constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_OPEN_XSB = 32804;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_FILE_SAVE_AS = 57604;
constexpr int ID_SAVE_XSB = 32809;
constexpr int ID_EDIT_UNDO = 57643;
constexpr int ID_EDIT_REDO = 57644;
constexpr int ID_TOOL_WALL = 32784;
constexpr int ID_TOOL_FLOOR = 32781;
constexpr int ID_TOOL_BOX = 32780;
constexpr int ID_TOOL_PEOPLE = 32782;
constexpr int ID_HINT_TOGGLE_GOAL = 32783;
constexpr int ID_TOOL_DEST_OF_PEOPLE = 32806;
constexpr int ID_TOOL_TRY_PLAY = 32810;
constexpr int ID_EDIT_MODE = 32772;
constexpr int ID_SET_SIZE = 32777;
constexpr int ID_RESIZE = 33104;
constexpr int ID_METHOD1 = 32799;
constexpr int ID_METHOD4 = 32813;
constexpr int ID_METHOD4_BEST_PUSH = 32815;
constexpr int ID_METHOD4_BEST_PUSH_MOVE = 32817;
constexpr int ID_METHOD4_BEST_MOVE_PUSH = 32816;
constexpr int ID_METHOD4_OPTIONS = 32814;
constexpr int ID_STRONG_SOLVE = 32830;
constexpr int ID_LOAD_ANSWER = 32786;
constexpr int ID_SAVE_ANSWER = 32787;
constexpr int ID_LOAD_LURD = 32818;
constexpr int ID_EXPORT_LURD = 32819;
constexpr int ID_OPTIMIZE = 32820;
constexpr int ID_FIRST = 32776;
constexpr int ID_PREVIOUS = 32775;
constexpr int ID_NEXT = 32773;
constexpr int ID_LAST = 32774;
constexpr int ID_NEXT_MOVE = 32941;
constexpr int ID_PREVIOUS_MOVE = 32942;
constexpr int ID_APP_ABOUT = 57664;
// Commands of playing and sharing levels: the clipboard, play mode, and moving through
// the levels of a collection.
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_PASTE = 57637;
constexpr int ID_PLAY_MODE = 33101;
constexpr int ID_NEXT_LEVEL = 33102;
constexpr int ID_PREVIOUS_LEVEL = 33103;
// Play aids.
constexpr int ID_REVERSE_PLAY = 33105;
constexpr int ID_HINT = 33106;
constexpr int ID_SOLVE_FROM_HERE = 33107;
constexpr int ID_NEXT_UNSOLVED = 33108;
// The solutions library.
constexpr int ID_SOLUTIONS = 33120;
constexpr int ID_EXPORT_SOLUTIONS = 33121;
constexpr int ID_SAVE_SNAPSHOT = 33122;

// The Method1 feature flag: off, so its command stays disabled (process-wide; tests
// reset it).
extern bool g_bMethod1Enabled;

struct CommandInfo {
    int id;
    const char* english;  // menu caption; "\t" separates the shortcut text
    const char* chinese;
    bool (*enabled)(const CTolvaneDoc&);
    bool (*checked)(const CTolvaneDoc&);  // null: the command has no radio mark
    void (*action)(CTolvaneDoc&);         // null: the command does nothing (a hint)
};

// Every command, in menu order.
std::span<const CommandInfo> CommandTable();
// The entry of an id, or null.
const CommandInfo* FindCommand(int id);

// The caption in the current language, and the shortcut text (after the tab; empty
// when the command has none).
std::string CommandCaption(const CommandInfo& command);
std::string ShortcutText(const CommandInfo& command);

}  // namespace hm
