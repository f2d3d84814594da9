#pragma once
// Helpers of the LURD text commands shared with the solve commands and the command line.

#include <cstddef>
#include <string>

namespace hm {

// From this many letters on, the export command writes a file instead of showing the
// text in a dialog.
constexpr size_t LURD_DIALOG_LIMIT = 10240;

// True when a file's bytes are text that may be LURD: not empty, printable ASCII, tabs
// and line ends only.
bool LooksLikeLurdText(const std::string& bytes);

// Replaces the clipboard's contents with the text.
void CopyTextToClipboard(const std::string& text);

// "This answer cannot be converted: step %d is not a push of one box." in the current
// language.
std::string NotAPushMessage(int step);

// The refusal of an answer of `pushes` pushes whose positions would not fit the memory
// budget, in the current language.
std::string AnswerTooLongMessage(int pushes);

}  // namespace hm
