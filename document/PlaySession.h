#pragma once
// Play mode: a player's game on a copy of the level. The man steps and pushes by the
// LURD rules (StepLurd); every step is kept as its LURD letter (lower case a walk,
// upper case a push), so the game can be taken back and replayed step by step and
// copied as LURD text. The level the game started from is never touched.
//
// A reverse game starts from the solved position (a box on every goal) and pulls the
// boxes back: the man steps away from a box behind him and draws it along. When the
// boxes stand where the level has them and the man can walk to his start square, the
// game read backwards is a forward answer (ForwardLurd).

#include <string>

#include "board/Board.h"

namespace hm {

// Every box of the board stands on a goal, and there is at least one box (either form).
bool AllBoxesOnGoals(const GBoard& board);

class PlaySession {
public:
    // Starts a game on a copy of `start` (editing form, with a man).
    void Start(const GBoard& start);
    // Starts a reverse game of the level `start` (editing form, with a man, as many boxes
    // as goals): a box on every goal, the man on his start square when it is free,
    // otherwise on the first free square beside a box. False (nothing started) when the
    // boxes and goals differ in number.
    bool StartReverse(const GBoard& start);
    bool Reverse() const { return reverse_; }
    // Reverse game: the boxes stand on the level's box squares and the man can walk to
    // his start square.
    bool ReachedStart() const;
    // Reverse game: the forward moves from the level's start position that lead to the
    // position the reverse game started from (meaningful once ReachedStart()).
    std::string ForwardLurd() const;
    // The square of the box the last step pushed (or pulled); -1 when it pushed none.
    int LastBoxX() const { return lastBoxX_; }
    int LastBoxY() const { return lastBoxY_; }

    const GBoard& Position() const { return position_; }
    // The letters played so far.
    const std::string& Lurd() const { return letters_; }
    int Moves() const { return static_cast<int>(letters_.size()); }
    int Pushes() const { return pushes_; }
    // Every box stands on a goal (and there is at least one box).
    bool IsSolved() const;

    // One step of the man in the direction of a letter (l, r, u, d in either case): he
    // walks, or pushes the box in front of him when the square beyond is free. A step
    // into a wall, or against a box with a wall or a box behind it, does nothing. In a
    // reverse game he pulls the box behind him, if there is one, onto his square; the
    // step is refused when a wall or a box stands in front of him.
    // Returns STEP_REFUSED, STEP_MOVED or STEP_PUSHED (Lurd.h). A made step forgets the
    // steps that were taken back.
    int Step(char letter);
    // A click on a square: a box next to the man is pushed one square away from him; a
    // free square he can reach is walked to along a shortest way. Returns the number of
    // steps made (0 when the click does nothing). In a reverse game a click walks
    // without pulling, and before the first step it may put the man on any free square
    // (where the forward game ends).
    int Click(int x, int y);

    bool CanUndo() const { return !letters_.empty(); }
    bool CanRedo() const { return !undone_.empty(); }
    // Takes back the last step, or makes again the last step taken back.
    void Undo();
    void Redo();

private:
    // A reverse step: a walk, or with `pull` a walk that draws the box behind the man.
    int StepBack(char lower, bool pull);
    int ClickBack(int x, int y);
    void NoteBox(int result);

    GBoard position_;
    GBoard level_;  // the level's start position (reverse games)
    bool reverse_ = false;
    int lastBoxX_ = -1, lastBoxY_ = -1;
    std::string letters_;
    std::string undone_;  // steps taken back, the next one to redo last
    int pushes_ = 0;
};

}  // namespace hm
