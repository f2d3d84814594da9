#pragma once
// The keyboard shortcuts of the main window, searched in order; the first entry that
// matches a key press wins. Key entries match the key with exactly the listed modifier
// keys held; character entries match the character the key press types, whatever keys
// produced it (so "+" works from the main keyboard and from the keypad).

#include <QKeyEvent>
#include <QString>
#include <vector>

namespace hm {

// The command a key press selects, or 0 when no entry matches. Some entries select
// commands that nothing handles (cut, next and previous pane): such a key is taken but
// does nothing, as F6 is, which therefore never starts Method1.
int AcceleratorCommand(const QKeyEvent& event);

// The shortcuts that do something, in table order, each key once (as the first entry
// that matches it wins): the key as the user reads it and the command it runs.
struct ShortcutEntry {
    QString keys;
    int command;
};
std::vector<ShortcutEntry> ShortcutList();

// The direction letter (l, r, u, d) of an arrow key pressed without modifiers, or 0:
// the arrow keys walk the man in play mode.
char ArrowLetter(const QKeyEvent& event);

}  // namespace hm
