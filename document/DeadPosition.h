#pragma once
// The play-mode warning of a dead position: after a push, whether the pushed box can
// never reach a goal again (it stands on a dead square) or is frozen together with a
// box off its goal. Both verdicts are those the strong solver prunes with, so a warning
// is never given for a position that can still be solved.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"

namespace hm {

namespace strong {
struct Level;
class Freeze;
}  // namespace strong

enum class DeadReason { NONE, DEAD_SQUARE, FROZEN_OFF_GOAL };

class DeadPositionCheck {
public:
    DeadPositionCheck();
    ~DeadPositionCheck();
    DeadPositionCheck(DeadPositionCheck&&) noexcept;
    DeadPositionCheck& operator=(DeadPositionCheck&&) noexcept;

    // Analyses the level (editing form, the current level size). False when it is not a
    // level the solvers take (no goal, boxes and goals differ, no man, not enclosed):
    // every check then answers NONE.
    bool Prepare(const GBoard& level);
    // The verdict on `position` (the same level, editing form) after a push that left a
    // box on (boxX, boxY).
    DeadReason AfterPush(const GBoard& position, int boxX, int boxY);

private:
    std::unique_ptr<strong::Level> level_;
    std::unique_ptr<strong::Freeze> freeze_;
    std::vector<uint8_t> boxAt_;
};

// The warning shown for a verdict, in the current language (empty for NONE).
std::string DeadPositionMessage(DeadReason reason);

}  // namespace hm
