// Playing an answer back move by move: positions between two answer states are
// replayed from the earlier state with the answer's own LURD text.

#include <algorithm>

#include "document/Document.h"
#include "document/Lurd.h"

namespace hm {

bool CTolvaneDoc::BetweenStates() const {
    return extraMoves_ > 0 && extraStep_ == step && !moves_.Empty();
}

ManSquare CTolvaneDoc::ShownMan() const {
    if (editMode || step < 0 || step >= answer.GetSize()) return {board.manX, board.manY};
    if (BetweenStates()) return movedMan_;
    const GBoard& first = answer.GetAt(0);
    return ManOfAnswerState(answer, step, first.manX, first.manY);
}

int CTolvaneDoc::ShownMoves() const {
    if (moves_.Empty() || step < 0 || step >= answer.GetSize()) return 0;
    return moves_.MovesAt(step) + (BetweenStates() ? extraMoves_ : 0);
}

void CTolvaneDoc::ShowMoves(int moves) {
    if (moves_.Empty()) return;
    moves = std::clamp(moves, 0, moves_.Moves());
    step = moves_.StateAfter(moves);
    extraStep_ = step;
    extraMoves_ = moves - moves_.MovesAt(step);
    if (extraMoves_ == 0) return;
    // The way from the state just reached, letter by letter.
    const GBoard& first = answer.GetAt(0);
    const ManSquare man = ManOfAnswerState(answer, step, first.manX, first.manY);
    GBoard work = EditingFormOf(answer.GetAt(step), man.x, man.y);
    const std::string& text = moves_.Text();
    for (int i = moves_.MovesAt(step); i < moves; ++i) StepLurd(work, text[static_cast<size_t>(i)]);
    movedMan_ = {work.manX, work.manY};
    movedBoard_.CopyFrom(work);
    movedBoard_.Normalize();
}

void CTolvaneDoc::OnNextMove() {
    ShowMoves(ShownMoves() + 1);
}

void CTolvaneDoc::OnPreviousMove() {
    ShowMoves(ShownMoves() - 1);
}

}  // namespace hm
