#pragma once
// The menu bar as the user sees it: the popups in order, each a list of command ids with
// separators, and the captions of the commands that the window itself handles (exit,
// recent files, toolbar and status bar, zoom, animated playback). The document's commands take
// their captions from the document's command table; this file only places them.

#include <span>
#include <vector>

#include "document/Commands.h"

namespace hm {

// Commands of the window itself (fixed ids, kept stable like the document's).
constexpr int ID_FILE_MRU_FILE1 = 57616;
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_VIEW_TOOLBAR = 59392;
constexpr int ID_VIEW_STATUS_BAR = 59393;
constexpr int ID_VIEW_ZOOM_IN = 32825;
constexpr int ID_VIEW_ZOOM_OUT = 32826;
// Playback and zoom commands of the window, beside the command table's own.
constexpr int ID_VIEW_ZOOM_FIT = 32943;
constexpr int ID_PLAY_PAUSE = 32944;
constexpr int ID_PLAY_FASTER = 32945;
constexpr int ID_PLAY_SLOWER = 32946;
constexpr int ID_HELP_SHORTCUTS = 32947;
// View → Skin: the submenu (placed by its id in the View popup) and its two choices.
constexpr int ID_SKIN_CLASSIC = 32948;
constexpr int ID_SKIN_MODERN = 32949;
constexpr int ID_VIEW_SKIN = 32950;
// Keyboard-only commands that nothing handles (kept so that their keys stay taken).
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_NEXT_PANE = 57680;
constexpr int ID_PREV_PANE = 57681;

constexpr int MENU_SEPARATOR = 0;

struct PopupLayout {
    const char* english;
    const char* chinese;
    std::vector<int> items;  // command ids and MENU_SEPARATOR
};

// The popups of the menu bar, left to right (Method1 included; the window leaves it out
// while its feature flag is off).
std::span<const PopupLayout> MenuLayout();

// The caption of a window command in the current language (a tab separates the shortcut
// text), or null for an id that is not a window command.
const char* WindowCommandCaption(int id);

// The toolbar, left to right; MENU_SEPARATOR between the groups.
std::span<const int> ToolbarLayout();

}  // namespace hm
