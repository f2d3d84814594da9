#pragma once
// The last check of every answer the command line hands out: it is replayed from the
// level's start position before it is printed.

#include <string>

#include "board/Board.h"

namespace hm::cli {

// The code of a level whose answer failed this check: an internal error, never an answer.
constexpr int CODE_ANSWER_REFUSED = -98;

// True when the LURD text replays from `start` (editing form, in the current level
// size) and leaves every box on a goal, and, when (endX, endY) is given, the man can walk
// to that square after the last push. Otherwise false with the internal error's message,
// in the current language, in `why`.
bool AnswerReplays(const GBoard& start, const std::string& lurd, std::string& why, int endX = -1,
                   int endY = -1);

}  // namespace hm::cli
