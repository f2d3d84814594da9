#pragma once
// Answers for the command line: LURD text (plain or run-length) or a ".Slv" answer file,
// turned into plain LURD text that replays from a level's start position.

#include <string>

namespace hm::cli {

// Reads ANSWER: an answer file gives the LURD text of its answer (refused when a step
// is not one straight push of one box, or its level size differs from the current
// one); a text file gives its text as it stands, plain or run-length (refused when the
// run-length form is malformed), for ReplayLurdInput. False with `error` set for a file
// that cannot be read or is refused.
bool ReadAnswerText(const std::string& path, std::string& lurd, std::string& error);

}  // namespace hm::cli
