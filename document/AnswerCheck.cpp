#include "document/AnswerCheck.h"

#include <array>

#include "framework/Language.h"
#include "framework/Services.h"

namespace hm {

namespace {

constexpr uint8_t FIXED_BITS = CELL_BOX | CELL_GOAL;

// Squares the man reaches from (x, y) on a board whose walls and boxes block.
class Reach {
public:
    void Flood(const GBoard& board, int x, int y) {
        seen_.fill(0);
        int tail = 0;
        queue_[tail++] = static_cast<int16_t>(y * MAX_SIZE + x);
        seen_[static_cast<size_t>(y * MAX_SIZE + x)] = 1;
        for (int head = 0; head < tail; ++head) {
            const int s = queue_[static_cast<size_t>(head)];
            const int sx = s % MAX_SIZE, sy = s / MAX_SIZE;
            constexpr int DX[4] = {-1, 0, 1, 0};
            constexpr int DY[4] = {0, 1, 0, -1};
            for (int d = 0; d < 4; ++d) {
                const int nx = sx + DX[d], ny = sy + DY[d];
                if (!IsInsideLevel(nx, ny) || BlocksWalking(board.At(nx, ny))) continue;
                const size_t n = static_cast<size_t>(ny * MAX_SIZE + nx);
                if (seen_[n] != 0) continue;
                seen_[n] = 1;
                queue_[static_cast<size_t>(tail++)] = static_cast<int16_t>(n);
            }
        }
    }
    bool Has(int x, int y) const {
        return IsInsideLevel(x, y) && seen_[static_cast<size_t>(y * MAX_SIZE + x)] != 0;
    }

private:
    std::array<uint8_t, MAX_SQUARES> seen_{};
    std::array<int16_t, MAX_SQUARES> queue_{};
};

// Boxes and goals of the replayed position and of an answer state agree everywhere.
bool SameBoxesAndGoals(const GBoard& replayed, const GBoard& state) {
    for (int y = 0; y < BoardHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x)
            if ((replayed.At(x, y) & FIXED_BITS) != (state.At(x, y) & FIXED_BITS)) return false;
    return true;
}

int Sign(int v) {
    return (v > 0) - (v < 0);
}

}  // namespace

AnswerCheckResult CheckAnswer(const GBoard& start, const BoardArray& answer,
                              const AnswerGoal& goal) {
    AnswerCheckResult result;
    auto fail = [&](AnswerFault fault, int step) {
        result.fault = fault;
        result.step = step;
        return result;
    };
    if (answer.GetSize() < 1) return fail(AnswerFault::EMPTY, 0);
    if (!start.HasMan() || !SameBoxesAndGoals(start, answer.GetAt(0)))
        return fail(AnswerFault::START_DIFFERS, 0);

    // The current position only: boxes, goals and walls of the level, and the man.
    GBoard work;
    work.CopyFrom(start);
    for (int y = 0; y < BoardHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x) work.At(x, y) &= static_cast<uint8_t>(~CELL_MAN);
    int manX = start.manX, manY = start.manY;
    Reach reach;
    for (int i = 1; i < answer.GetSize(); ++i) {
        const GBoard& state = answer.GetAt(i);
        const MovedBox moved = FindMovedBox(work, state);
        if (!moved.IsStraightSingleMove() || (moved.sx == moved.tx && moved.sy == moved.ty))
            return fail(AnswerFault::NOT_A_PUSH, i);
        const int dx = Sign(moved.tx - moved.sx), dy = Sign(moved.ty - moved.sy);
        for (int x = moved.sx + dx, y = moved.sy + dy;; x += dx, y += dy) {
            if (!IsInsideLevel(x, y) || BlocksWalking(work.At(x, y)))
                return fail(AnswerFault::PUSH_BLOCKED, i);
            if (x == moved.tx && y == moved.ty) break;
        }
        reach.Flood(work, manX, manY);
        if (!reach.Has(moved.sx - dx, moved.sy - dy)) return fail(AnswerFault::MAN_CANNOT_GET, i);
        work.At(moved.sx, moved.sy) &= static_cast<uint8_t>(~CELL_BOX);
        work.At(moved.tx, moved.ty) |= CELL_BOX;
        manX = moved.tx - dx;
        manY = moved.ty - dy;
        if (!SameBoxesAndGoals(work, state)) return fail(AnswerFault::NOT_A_PUSH, i);
    }

    const int last = answer.GetSize() - 1;
    if (goal.solved)
        for (int y = 0; y < BoardHeight; ++y)
            for (int x = 0; x < BoardWidth; ++x)
                if ((work.At(x, y) & CELL_GOAL) != 0 && (work.At(x, y) & CELL_BOX) == 0)
                    return fail(AnswerFault::NOT_SOLVED, last);
    if (goal.endManX >= 0 && goal.endManY >= 0) {
        reach.Flood(work, manX, manY);
        if (!reach.Has(goal.endManX, goal.endManY)) return fail(AnswerFault::END_MAN_MISSED, last);
    }
    return result;
}

std::string AnswerCheckMessage(const AnswerCheckResult& result) {
    struct Reason {
        const char* english;
        const char* chinese;
    };
    // One reason for each fault after NONE, in the order of AnswerFault.
    static constexpr Reason REASONS[] = {
        {"the answer is empty", "解答为空"},
        {"its first position is not the level's start position", "其第一个局面不是关卡的初始局面"},
        {"position %d does not follow from the one before by pushing one box",
         "第%d个局面不是由前一个局面推动一个箱子得到的"},
        {"the push to position %d is blocked", "推到第%d个局面的路线被阻挡"},
        {"the man cannot reach the box pushed to position %d",
         "人无法走到推到第%d个局面的箱子后面"},
        {"after its last position (%d) not every destination holds a box",
         "在最后一个局面(%d)并非所有目标点都有箱子"},
        {"after its last position (%d) the man cannot reach his destination",
         "在最后一个局面(%d)人无法到达其目标位置"},
    };
    static_assert(std::size(REASONS) == static_cast<size_t>(AnswerFault::END_MAN_MISSED));
    if (result.Ok()) return {};
    const Reason& r = REASONS[static_cast<size_t>(result.fault) - 1];
    const std::string reason = Format(Pick(r.english, r.chinese), result.step);
    return Format(Pick("Internal error: the solver's answer failed its check (%s). No answer "
                       "has been installed; please report to author.",
                       "内部错误：求解器的解答未通过检查(%s)。解答没有被采用，请向作者报告错误。"),
                  reason.c_str());
}

}  // namespace hm
