#pragma once
// LURD answer text: one letter per step of the man (l, r, u, d walk; L, R, U, D push).
// An answer is held as boards (the start position, then one state per push run, every
// state in man-region form); these functions turn one into the other.

#include <cstdint>
#include <string>
#include <string_view>

#include "board/Board.h"
#include "board/BoardArray.h"

namespace hm {

constexpr int LURD_OK = 0;        // replayed; every goal holds a box at the end
constexpr int LURD_BAD_CHAR = 1;  // not a direction letter, or an impossible step
constexpr int LURD_UNSOLVED = 2;  // replayed, but some goal holds no box at the end
// Any other replay code is a level validation code (84 to 87), passed on unchanged.

// The text of an answer with its counts: moves = letters, pushes = upper-case letters.
struct LurdText {
    std::string text;
    int pushes = 0;
    int moves = 0;
    // The number (from 1) of the first step between two successive states that is not
    // one straight push of one box, or 0 when every step is. Such a step contributes no
    // letters; callers that export text refuse the answer instead.
    int badStep = 0;

    bool AllStraightPushes() const { return badStep == 0; }
};

// The LURD text of an answer, the man starting on (manX, manY) of the start position.
// An answer of fewer than two states gives an empty text. Walks between the push runs
// are shortest walks (FindWalk); a walk that cannot be found contributes no letters.
LurdText BuildLurd(const BoardArray& answer, int manX, int manY);

// Appends the lower-case letters of a shortest walk of the man from one square to
// another in the given state (walls and boxes block; man marks do not). Among walks of
// equal length, the one the expansion order left, down, right, up reaches first wins.
// Nothing is appended when the target cannot be reached or equals the start.
void FindWalk(const GBoard& state, int fromX, int fromY, int toX, int toY, std::string& text);

constexpr int STEP_REFUSED = 0;
constexpr int STEP_MOVED = 1;
constexpr int STEP_PUSHED = 2;

// One step of the man on a board in editing form; the letter's case is ignored (a walk
// letter that meets a box pushes it). Squares outside the level count as walls. The
// board changes only when the step is made.
int StepLurd(GBoard& board, char letter);

struct ReplayResult {
    int code = LURD_OK;
    int position = 0;  // index of the offending character when code is LURD_BAD_CHAR
    int pushes = 0;    // steps made that pushed a box
    int moves = 0;     // steps made
};

// Replays a text from a start board in editing form into `answer` (emptied first): the
// start state and one state after every single push, all in man-region form. The level
// is validated first (SolverSetup: codes 84 to 87); spaces, tabs and line ends are skipped but
// count in the position. On any code but LURD_OK and LURD_UNSOLVED the answer is unusable.
ReplayResult ReplayLurd(BoardArray& answer, const GBoard& start, std::string_view text);

// Appends a state to an answer built from outside input (a replayed text, an answer
// file). Each state is a whole board, so a long answer grows fast: past the memory
// budget of the searches (with room for the array's growth by copying) this throws
// std::bad_alloc, which the commands report as out of memory, before the system would
// end the program for taking too much.
void AddAnswerState(BoardArray& answer, const GBoard& state);

// Whether an answer of `states` boards can be built (AddAnswerState) within the memory
// budget; for refusing one before building it.
bool AnswerFitsMemory(int64_t states);

// ReplayLurd keeping only the current position: the same code, position and counts, no
// states. For checking, counting or converting a text of any length in little memory.
ReplayResult CountLurd(const GBoard& start, std::string_view text);

// Expands run-length LURD text ("3r", "2(dul)", nested groups allowed) into plain
// letters; whitespace is dropped. False with `error` set for a character that is not a
// letter, digit, parenthesis or whitespace, unbalanced parentheses, a count not
// followed by a letter or group, a count of 0, or an expansion of more than
// MAX_EXPANDED_LURD letters.
constexpr size_t MAX_EXPANDED_LURD = size_t{1} << 24;
bool ExpandRunLength(std::string_view text, std::string& out, std::string& error);

// True when the text uses the run-length form (holds a digit or a parenthesis).
bool IsRunLength(std::string_view text);

// The one reader of LURD text as a user types it or a file holds it, for the
// application and the command line alike: plain text comes back as it stands (the
// replay skips its blanks), run-length text expanded. False for malformed run-length
// text, with the position (from 0) of the offending character in the text and the
// reason in English.
bool ExpandLurdInput(std::string_view text, std::string& letters, size_t& errorPosition,
                     std::string& error);

// ReplayLurd of LURD input, plain or run-length (ExpandLurdInput). Malformed run-length
// text and a refused step both give LURD_BAD_CHAR with the position of the offending
// character in the text as given; moves and pushes count the steps made.
ReplayResult ReplayLurdInput(BoardArray& answer, const GBoard& start, std::string_view text);

// CountLurd of LURD input, plain or run-length, reporting as ReplayLurdInput does.
ReplayResult CountLurdInput(const GBoard& start, std::string_view text);

// The position in the text of the character that gave letter `letterIndex` of what
// ExpandLurdInput made of it (well-formed text only): for plain text the same index,
// for run-length text the letter (or group letter) it was repeated from.
size_t LurdInputPosition(std::string_view text, size_t letterIndex);

// Runs `replay` (a replay of plain letters: ReplayLurd, CountLurd, CheckLurd) on LURD
// input, plain or run-length: malformed run-length text gives LURD_BAD_CHAR at its
// offending character without a replay, and a refused step's position is mapped back to
// the character of the text as given.
template <class Replay>
ReplayResult ReplayOnLurdInput(std::string_view text, Replay replay) {
    std::string letters, error;
    size_t errorAt = 0;
    if (!ExpandLurdInput(text, letters, errorAt, error)) {
        ReplayResult result;
        result.code = LURD_BAD_CHAR;
        result.position = static_cast<int>(errorAt);
        return result;
    }
    ReplayResult result = replay(letters);
    if (result.code == LURD_BAD_CHAR)
        result.position =
            static_cast<int>(LurdInputPosition(text, static_cast<size_t>(result.position)));
    return result;
}

}  // namespace hm
