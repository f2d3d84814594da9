#pragma once
// What haulmark-cli solve reports of one answer: its LURD text with push and move
// counts, the result message of a code, and JSON string quoting.

#include <string>

#include "board/BoardArray.h"

namespace hm::cli {

struct AnswerText {
    std::string lurd;
    int pushes = 0;
    int moves = 0;
    bool complete = false;  // every step was one straight box move the man could make
};

// Walks the answer from the man's square (manX, manY) of the start position: the
// shortest walk to the pushing side of each moved box (walls and boxes block, ties
// broken in the order left, down, right, up), then the pushes. Stops at the first step
// that is not one straight move of one box (a goal-room answer that covers one phase).
AnswerText AnswerToLurd(const BoardArray& answer, int manX, int manY);

// The message of a Method4 result code in the current language; empty for 0.
std::string SolveResultMessage(int code);

// The text as a JSON string literal, quotes included.
std::string JsonString(const std::string& text);

}  // namespace hm::cli
