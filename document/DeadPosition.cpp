#include "document/DeadPosition.h"

#include "framework/Language.h"
#include "solver4/ResultCodes.h"
#include "strongsolver/Freeze.h"
#include "strongsolver/Level.h"

namespace hm {

DeadPositionCheck::DeadPositionCheck() = default;
DeadPositionCheck::~DeadPositionCheck() = default;
DeadPositionCheck::DeadPositionCheck(DeadPositionCheck&&) noexcept = default;
DeadPositionCheck& DeadPositionCheck::operator=(DeadPositionCheck&&) noexcept = default;

bool DeadPositionCheck::Prepare(const GBoard& level) {
    freeze_.reset();
    level_ = std::make_unique<strong::Level>();
    if (level_->Read(level, BoardWidth, BoardHeight) != RESULT_OK) {
        level_.reset();
        return false;
    }
    freeze_ = std::make_unique<strong::Freeze>(*level_);
    boxAt_.assign(static_cast<size_t>(level_->squares), 0);
    return true;
}

DeadReason DeadPositionCheck::AfterPush(const GBoard& position, int boxX, int boxY) {
    if (!level_ || !IsInsideLevel(boxX, boxY) || !IsPlainBox(position.At(boxX, boxY)))
        return DeadReason::NONE;
    const int width = level_->width;
    const strong::Square pushed(boxY * width + boxX);
    if (level_->Dead(pushed)) return DeadReason::DEAD_SQUARE;
    for (int y = 0; y < level_->height; ++y)
        for (int x = 0; x < width; ++x)
            boxAt_[static_cast<size_t>(y * width + x)] = IsPlainBox(position.At(x, y)) ? 1 : 0;
    return freeze_->FrozenOffGoal(boxAt_.data(), pushed) ? DeadReason::FROZEN_OFF_GOAL
                                                         : DeadReason::NONE;
}

std::string DeadPositionMessage(DeadReason reason) {
    switch (reason) {
        case DeadReason::DEAD_SQUARE:
            return Pick(
                "This box can no longer reach any goal: the level cannot be solved from "
                "here. Undo the push to go on.",
                "这个箱子已无法推到任何目标点，当前局面无解。请撤消这一步。");
        case DeadReason::FROZEN_OFF_GOAL:
            return Pick(
                "This box can no longer move, and it or a box stuck with it is off its "
                "goal: the level cannot be solved from here. Undo the push to go on.",
                "这个箱子已无法移动，且它或与它相互卡住的箱子不在目标点上，当前局面无解。"
                "请撤消这一步。");
        case DeadReason::NONE:
        default:
            return {};
    }
}

}  // namespace hm
