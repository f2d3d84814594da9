#pragma once
// Play mode: a player's game on a copy of the level. The man steps and pushes by the
// LURD rules (StepLurd); every step is kept as its LURD letter (lower case a walk,
// upper case a push), so the game can be taken back and replayed step by step and
// copied as LURD text. The level the game started from is never touched.

#include <string>

#include "board/Board.h"

namespace hm {

class PlaySession {
public:
    // Starts a game on a copy of `start` (editing form, with a man).
    void Start(const GBoard& start);

    const GBoard& Position() const { return position_; }
    // The letters played so far.
    const std::string& Lurd() const { return letters_; }
    int Moves() const { return static_cast<int>(letters_.size()); }
    int Pushes() const { return pushes_; }
    // Every box stands on a goal (and there is at least one box).
    bool IsSolved() const;

    // One step of the man in the direction of a letter (l, r, u, d in either case): he
    // walks, or pushes the box in front of him when the square beyond is free. A step
    // into a wall, or against a box with a wall or a box behind it, does nothing.
    // Returns STEP_REFUSED, STEP_MOVED or STEP_PUSHED (Lurd.h). A made step forgets the
    // steps that were taken back.
    int Step(char letter);
    // A click on a square: a box next to the man is pushed one square away from him; a
    // free square he can reach is walked to along a shortest way. Returns the number of
    // steps made (0 when the click does nothing).
    int Click(int x, int y);

    bool CanUndo() const { return !letters_.empty(); }
    bool CanRedo() const { return !undone_.empty(); }
    // Takes back the last step, or makes again the last step taken back.
    void Undo();
    void Redo();

private:
    GBoard position_;
    std::string letters_;
    std::string undone_;  // steps taken back, the next one to redo last
    int pushes_ = 0;
};

}  // namespace hm
