#pragma once
// Outcomes of the solvers and of the answer replay: plain integer codes.

namespace hm {

constexpr int RESULT_SOLVED = 0;
constexpr int RESULT_NO_SOLUTION = 10;
constexpr int RESULT_STATE_LIMIT = 11;
constexpr int RESULT_INTERRUPTED = 12;
constexpr int RESULT_OUT_OF_MEMORY = -99;
// Level validation (the Method4 set-up and the answer-text replay).
constexpr int RESULT_NOT_ENCLOSED = 84;
constexpr int RESULT_BAD_PEOPLE_COUNT = 85;
constexpr int RESULT_BOX_GOAL_MISMATCH = 86;
constexpr int RESULT_NO_GOAL = 87;

}  // namespace hm
