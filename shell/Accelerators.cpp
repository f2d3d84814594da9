#include "shell/Accelerators.h"

#include <QKeySequence>
#include <algorithm>

#include "document/Commands.h"
#include "shell/MenuLayout.h"

namespace hm {

namespace {

struct Accelerator {
    int key;  // a Qt key for key entries, 0 for character entries
    Qt::KeyboardModifiers modifiers;
    char character;  // the typed character of character entries
    int command;
};

constexpr Qt::KeyboardModifiers NONE = Qt::NoModifier;
constexpr Qt::KeyboardModifiers CTRL = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers SHIFT = Qt::ShiftModifier;

const Accelerator TABLE[] = {
    {Qt::Key_2, NONE, 0, ID_TOOL_BOX},
    {Qt::Key_C, CTRL, 0, ID_EDIT_COPY},
    {Qt::Key_Insert, CTRL, 0, ID_EDIT_COPY},
    {Qt::Key_Delete, SHIFT, 0, ID_EDIT_CUT},
    {Qt::Key_X, CTRL, 0, ID_EDIT_CUT},
    {Qt::Key_1, NONE, 0, ID_TOOL_FLOOR},
    {Qt::Key_V, CTRL, 0, ID_EDIT_PASTE},
    {Qt::Key_Insert, SHIFT, 0, ID_EDIT_PASTE},
    {Qt::Key_3, NONE, 0, ID_TOOL_PEOPLE},
    {0, NONE, '\\', ID_EDIT_REDO},
    {Qt::Key_Y, CTRL, 0, ID_EDIT_REDO},
    {Qt::Key_Backspace, NONE, 0, ID_EDIT_UNDO},
    {Qt::Key_Z, CTRL, 0, ID_EDIT_UNDO},
    {Qt::Key_0, NONE, 0, ID_TOOL_WALL},
    {Qt::Key_End, NONE, 0, ID_LAST},
    {Qt::Key_N, CTRL, 0, ID_FILE_NEW},
    {Qt::Key_O, CTRL, 0, ID_FILE_OPEN},
    {Qt::Key_S, CTRL, 0, ID_FILE_SAVE},
    {Qt::Key_Home, NONE, 0, ID_FIRST},
    {Qt::Key_PageDown, NONE, 0, ID_NEXT},
    {Qt::Key_F6, NONE, 0, ID_NEXT_PANE},
    {Qt::Key_F4, NONE, 0, ID_OPTIMIZE},
    {Qt::Key_F6, SHIFT, 0, ID_PREV_PANE},
    {Qt::Key_PageUp, NONE, 0, ID_PREVIOUS},
    {Qt::Key_F6, NONE, 0, ID_METHOD1},  // never reached: the next-pane entry comes first
    {Qt::Key_F8, NONE, 0, ID_METHOD4},
    {Qt::Key_F8, SHIFT, 0, ID_STRONG_SOLVE},
    {Qt::Key_F10, NONE, 0, ID_METHOD4_BEST_MOVE_PUSH},
    {Qt::Key_F9, NONE, 0, ID_METHOD4_BEST_PUSH},
    {Qt::Key_F9, CTRL, 0, ID_METHOD4_BEST_PUSH_MOVE},
    {0, NONE, '+', ID_VIEW_ZOOM_IN},
    {0, NONE, '-', ID_VIEW_ZOOM_OUT},
    // Playing and moving through a collection (keys no other command uses).
    {Qt::Key_P, CTRL, 0, ID_PLAY_MODE},
    {Qt::Key_PageUp, CTRL, 0, ID_PREVIOUS_LEVEL},
    {Qt::Key_PageDown, CTRL, 0, ID_NEXT_LEVEL},
    // Playback and zoom keys.
    {Qt::Key_Left, NONE, 0, ID_PREVIOUS_MOVE},
    {Qt::Key_Right, NONE, 0, ID_NEXT_MOVE},
    {Qt::Key_Space, NONE, 0, ID_PLAY_PAUSE},
    {0, NONE, ']', ID_PLAY_FASTER},
    {0, NONE, '[', ID_PLAY_SLOWER},
    {Qt::Key_0, CTRL, 0, ID_VIEW_ZOOM_FIT},
    {Qt::Key_F1, NONE, 0, ID_HELP_SHORTCUTS},
    // Play aids.
    {Qt::Key_R, CTRL, 0, ID_REVERSE_PLAY},
    {Qt::Key_H, CTRL, 0, ID_HINT},
    {Qt::Key_F8, CTRL, 0, ID_SOLVE_FROM_HERE},
    {Qt::Key_PageDown, CTRL | SHIFT, 0, ID_NEXT_UNSOLVED},
};

bool IsDigitKey(int key) {
    return key >= Qt::Key_0 && key <= Qt::Key_9;
}

}  // namespace

int AcceleratorCommand(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // The digit tools belong to the main keyboard; keypad digits only type characters.
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    const QString text = event.text();
    for (const Accelerator& entry : TABLE) {
        if (entry.key == 0) {
            if (text.size() == 1 && text[0] == QChar(entry.character)) return entry.command;
            continue;
        }
        if (event.key() != entry.key || held != entry.modifiers) continue;
        if (keypad && IsDigitKey(entry.key)) continue;
        return entry.command;
    }
    return 0;
}

std::vector<ShortcutEntry> ShortcutList() {
    std::vector<ShortcutEntry> list;
    std::vector<QString> taken;
    for (const Accelerator& entry : TABLE) {
        const QString keys =
            entry.key == 0 ? QString(QChar(entry.character))
                           : QKeySequence(QKeyCombination(entry.modifiers, Qt::Key(entry.key)))
                                 .toString(QKeySequence::NativeText);
        if (std::find(taken.begin(), taken.end(), keys) != taken.end()) continue;
        taken.push_back(keys);
        // Keys taken by commands that nothing handles do nothing: not worth listing.
        if (entry.command == ID_EDIT_CUT || entry.command == ID_NEXT_PANE ||
            entry.command == ID_PREV_PANE)
            continue;
        list.push_back({keys, entry.command});
    }
    return list;
}

char ArrowLetter(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (held != Qt::NoModifier) return 0;
    switch (event.key()) {
        case Qt::Key_Left:
            return 'l';
        case Qt::Key_Right:
            return 'r';
        case Qt::Key_Up:
            return 'u';
        case Qt::Key_Down:
            return 'd';
        default:
            return 0;
    }
}

}  // namespace hm
