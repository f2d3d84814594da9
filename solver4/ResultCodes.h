#pragma once
// Outcomes of the solvers and of the answer replay: plain integer codes.

namespace hm {

constexpr int RESULT_OK = 0;
constexpr int RESULT_NO_SOLUTION = 10;
constexpr int RESULT_LIMIT_REACHED = 11;
constexpr int RESULT_INTERRUPTED = 12;
constexpr int RESULT_NOT_ENCLOSED = 84;
constexpr int RESULT_BAD_PEOPLE_COUNT = 85;
constexpr int RESULT_BOX_GOAL_MISMATCH = 86;
constexpr int RESULT_NO_GOAL = 87;
constexpr int RESULT_OUT_OF_MEMORY = -99;
// A solver's answer could not be rebuilt or failed its replay: a fault of the program.
constexpr int RESULT_INTERNAL_ERROR = -98;

}  // namespace hm
