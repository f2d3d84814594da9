/*
 * Makes an answer playable one step of the man at a time. Build turns the states into letters,
 * then replays those letters on a work board and notes after how many moves each state is reached.
 * The lookups use these rising counts to find the last state before a given move and count the
 * remaining pushes from the text. They rely on a successful Build, because a failed one leaves the
 * object empty.
 */
#include "document/AnswerMoves.h"

#include <algorithm>
#include <cstdlib>

#include "document/Lurd.h"
#include "optimizer/Optimizer.h"

namespace hm {

namespace {

// Compares the box bit alone: the replayed board marks one man square while answer states mark a
// whole region, so whole cells would differ.
bool SameBoxes(const GBoard& a, const GBoard& b) {
    for (int y = 0; y < BoardHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x)
            if (((a.At(x, y) ^ b.At(x, y)) & CELL_BOX) != 0) return false;
    return true;
}

bool IsPushLetter(char letter) {
    return letter == 'L' || letter == 'R' || letter == 'U' || letter == 'D';
}

}  // namespace

ManSquare ManOfAnswerState(const BoardArray& answer, int index, int manX, int manY) {
    if (index == 0) return {manX, manY};
    const GBoard& before = answer.GetAt(index - 1);
    const GBoard& after = answer.GetAt(index);
    if (!FindMovedBox(before, after).IsStraightSingleMove()) return {};
    Square man = ManAfterPush(before, after);
    return {man.x, man.y};
}

GBoard EditingFormOf(const GBoard& state, int manX, int manY) {
    GBoard board;
    board.CopyFrom(state);
    // Clears the man mark from the whole region and keeps only the goal bit, so that exactly one
    // square can carry the man afterwards.
    for (int y = 0; y < BoardHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x)
            if ((board.At(x, y) & 0x30) == CELL_MAN) board.At(x, y) &= CELL_GOAL;
    board.manX = manX;
    board.manY = manY;
    if (IsInsideLevel(manX, manY)) board.At(manX, manY) |= CELL_MAN;
    return board;
}

void AnswerMoves::Clear() {
    text_.clear();
    stateMoves_.clear();
    statePushes_.clear();
}

bool AnswerMoves::Build(const BoardArray& answer, int manX, int manY) {
    Clear();
    if (answer.IsEmpty() || !IsInsideLevel(manX, manY)) return false;
    // The given square must lie in the man's region of the first state, or the walks would start
    // from a wrong place.
    if ((answer.GetAt(0).At(manX, manY) & 0x30) != CELL_MAN) return false;
    LurdText lurd = BuildLurd(answer, manX, manY);
    if (!lurd.AllStraightPushes()) return false;

    // The pushes that lead up to each state: a step may push its box several squares.
    std::vector<int32_t> pushes(static_cast<size_t>(answer.GetSize()), 0);
    // Running totals: steps that push 1, 2 and 1 squares give 0, 1, 3, 4.
    for (int k = 1; k < answer.GetSize(); ++k) {
        MovedBox moved = FindMovedBox(answer.GetAt(k - 1), answer.GetAt(k));
        pushes[static_cast<size_t>(k)] = pushes[static_cast<size_t>(k) - 1] +
                                         std::abs(moved.tx - moved.sx) +
                                         std::abs(moved.ty - moved.sy);
    }

    // Replays the text and notes where each state is reached; a walk that could not be
    // found, or any other mismatch, leaves the answer to state-by-state playback.
    std::vector<int32_t> moves(static_cast<size_t>(answer.GetSize()), 0);
    GBoard work = EditingFormOf(answer.GetAt(0), manX, manY);
    size_t next = 1;
    int pushed = 0;
    for (size_t i = 0; i < lurd.text.size(); ++i) {
        const int step = StepLurd(work, lurd.text[i]);
        // A capital letter must push and a small one must not, since PushesAfter counts pushes by
        // letter alone.
        if (step == STEP_REFUSED || (step == STEP_PUSHED) != IsPushLetter(lurd.text[i]))
            return false;
        if (step != STEP_PUSHED) continue;
        ++pushed;
        // For the text "rRRdR" with push totals 0, 2, 3, state 1 is reached at i = 2 and state 2
        // at i = 4, so the move counts become 0, 3, 5.
        if (next < pushes.size() && pushed == pushes[next]) {
            if (!SameBoxes(work, answer.GetAt(static_cast<int>(next)))) return false;
            moves[next++] = static_cast<int32_t>(i + 1);
        }
    }
    if (next != pushes.size()) return false;

    // The members are filled only here, after every check, so each failure above leaves them
    // empty.
    text_ = std::move(lurd.text);
    stateMoves_ = std::move(moves);
    statePushes_ = std::move(pushes);
    return true;
}

int AnswerMoves::StateAfter(int moves) const {
    // The last state whose move count is not above `moves`.
    auto after = std::upper_bound(stateMoves_.begin(), stateMoves_.end(), moves);
    // With move counts 0, 3, 5 and 4 moves made, the first larger count is at index 2, so the
    // result is state 1.
    return static_cast<int>(after - stateMoves_.begin()) - 1;
}

int AnswerMoves::PushesAfter(int moves) const {
    const int state = StateAfter(moves);
    int pushes = PushesAt(state);
    // Only the letters since that state are looked at. moves must not exceed Moves(), or the index
    // would pass the end of the text.
    for (int i = MovesAt(state); i < moves; ++i)
        if (IsPushLetter(text_[static_cast<size_t>(i)])) ++pushes;
    return pushes;
}

}  // namespace hm
