#pragma once
// The user's message for every result code of the solvers and the answer-text replay.

#include <string>

namespace hm {

// The message of a result code in the current language; empty for 0 (success is
// reported by each command in its own words). A code without a message of its own
// gives the "Unknown return value" text with the code.
std::string ResultMessage(int code);

// Shows the message of a nonzero code in a message box with an OK button.
void ShowResultMessage(int code);

// The message of a Method1 result code (solver1/Method1.h) in the current language;
// empty for 0. Method1 has its own codes and texts; a code without one gives the
// "Unknown return value" text.
std::string Method1ResultMessage(int code);

}  // namespace hm
