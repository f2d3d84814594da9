#pragma once
// An answer seen move by move, for playing it back one step of the man at a time: its
// LURD text from the man's start square and, for every answer state, how many moves
// and pushes lead up to it. Positions between two states are replayed from the earlier
// state on demand, so nothing but the text and two numbers per state is kept.

#include <cstdint>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardArray.h"

namespace hm {

struct ManSquare {
    int x = -1;  // -1 when the man's own square is not known
    int y = -1;
};

// The man's own square in state `index` of an answer whose man starts on (manX, manY):
// the start square for state 0, otherwise the square beside the box's new square on
// the side it was pushed from. Unknown (-1) after a step that is not one straight push
// of one box.
ManSquare ManOfAnswerState(const BoardArray& answer, int index, int manX, int manY);

// A state of an answer (man-region form) in editing form, the man on (manX, manY).
GBoard EditingFormOf(const GBoard& state, int manX, int manY);

class AnswerMoves {
public:
    // Builds the moves of an answer whose man starts on (manX, manY) of its first state.
    // False, and empty, when a step is not one straight push of one box or the text does
    // not lead through the answer's states (such an answer plays state by state only).
    bool Build(const BoardArray& answer, int manX, int manY);
    void Clear();
    bool Empty() const { return stateMoves_.empty(); }

    const std::string& Text() const { return text_; }
    int Moves() const { return static_cast<int>(text_.size()); }
    int Pushes() const { return statePushes_.empty() ? 0 : statePushes_.back(); }
    // Moves and pushes made when state `index` is reached.
    int MovesAt(int index) const { return stateMoves_[static_cast<size_t>(index)]; }
    int PushesAt(int index) const { return statePushes_[static_cast<size_t>(index)]; }
    // The last state reached after `moves` moves.
    int StateAfter(int moves) const;
    // Pushes made in the first `moves` moves.
    int PushesAfter(int moves) const;

private:
    std::string text_;
    std::vector<int32_t> stateMoves_;
    std::vector<int32_t> statePushes_;
};

}  // namespace hm
