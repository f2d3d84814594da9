#pragma once
// Turning search results into an answer: a BoardArray of positions from the start
// position to the solved position, every board in man-region form.
//
// Errors of these functions are internal misuse (an empty answer where one is required,
// the same array as source and destination, phases that do not fit together) and throw
// std::invalid_argument; they never become solver result codes.

#include "board/BoardArray.h"
#include "solver4/SearchCore.h"

namespace hm {

// The boards of the joined path through the meeting pair: forward root ... f, then the
// parents of b down to the backward root (a goal state). f has FORWARD set and equals b,
// which has it clear. Re-links the parent pointers of the forward chain in place (the
// last use of those records). Replaces the contents of `answer`. Walls and goals come
// from problemBoard; boxes and man from the states.
void BuildAnswerFromMeeting(SearchState* f, SearchState* b, BoardArray& answer);

// Interleaves the goal-room answer (phase 1: boxes enter at the gate one at a time) and
// the box-area answer (phase 2: boxes are delivered onto the gate) into one answer, then
// puts the man beside each moved box. Both inputs must be non-empty.
void MergePhaseAnswers(const BoardArray& roomAnswer, const BoardArray& boxAreaAnswer,
                       BoardArray& answer);

// Puts one board per forced pre-push of the static analysis in front of `answer`
// (non-empty), so that it begins with the level's start position.
void ReplayPrePushes(BoardArray& answer);

// Appends copies of every board of `source` to `destination` and returns the previous
// size of `destination`. The two must be different arrays.
int AppendAnswer(const BoardArray& source, BoardArray& destination);

}  // namespace hm
