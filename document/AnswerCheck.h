#pragma once
// The check every solver's answer passes before it is shown, saved, copied or printed:
// the answer is replayed push by push from the level's start position, by the rules of
// the game, keeping only the current position. A solver fault then reaches the user as
// an internal error, never as a wrong answer.

#include <string>

#include "board/Board.h"
#include "board/BoardArray.h"

namespace hm {

enum class AnswerFault {
    NONE,
    EMPTY,           // no state at all
    START_DIFFERS,   // the first state's boxes are not the level's
    NOT_A_PUSH,      // a state is not one straight push run of one box from the one before
    PUSH_BLOCKED,    // a wall or a box stands in the run's way
    MAN_CANNOT_GET,  // the man cannot walk to the square behind the box
    NOT_SOLVED,      // after the last state some goal holds no box
    END_MAN_MISSED,  // the man cannot reach his destination in the solved position
};

struct AnswerCheckResult {
    AnswerFault fault = AnswerFault::NONE;
    int step = 0;  // the state (from 0) where the replay failed
    bool Ok() const { return fault == AnswerFault::NONE; }
};

// What an answer must satisfy beyond replaying push by push.
struct AnswerGoal {
    bool solved = true;  // every goal holds a box at the end
    int endManX = -1;    // the square the man must reach at the end, -1 for anywhere
    int endManY = -1;
};

// Replays `answer` (states in any form) from `start` (the level's start position in
// editing form, man on his own square) over the current level size: state 0 must hold
// the level's boxes, and each following state must come from the one before by the man
// walking to a box and pushing it one or more squares straight on; goals and the boxes'
// squares must agree with the replay at every state.
AnswerCheckResult CheckAnswer(const GBoard& start, const BoardArray& answer,
                              const AnswerGoal& goal = AnswerGoal{});

// The internal-error message of a failed check, in the current language.
std::string AnswerCheckMessage(const AnswerCheckResult& result);

}  // namespace hm
