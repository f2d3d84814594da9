#pragma once
// The captions of the commands as Qt strings: the menu caption of a document or window
// command, and the same caption as a plain label.

#include <QString>

namespace hm {

// The menu caption in the current language (a tab separates the shortcut text); empty
// for an id that is no command.
QString CommandLabel(int id);

// A caption as a plain label: no shortcut text, no mnemonic marks ("&&" stays "&").
QString PlainLabel(const QString& menuCaption);

}  // namespace hm
