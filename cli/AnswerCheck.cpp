#include "cli/AnswerCheck.h"

#include "document/LurdCheck.h"
#include "framework/Language.h"

namespace hm::cli {

bool AnswerReplays(const GBoard& start, const std::string& lurd, std::string& why, int endX,
                   int endY) {
    // The man's destination is judged where the last push leaves him, as in the
    // application: he must be able to walk there.
    GBoard last;
    last.CopyFrom(start);
    const bool endGiven = endX >= 0 && endY >= 0;
    PushSink keepLast;
    if (endGiven) keepLast = [&last](const GBoard& position) { last.CopyFrom(position); };
    const ReplayResult result = CheckLurd(start, lurd, keepLast);
    if (result.code == LURD_BAD_CHAR) {
        why = Format(Pick("Internal error: the solver's answer does not replay (step %d is "
                          "impossible); it is not given out.",
                          "内部错误：求解器的解答无法重放（第%d步无法走出），不予输出。"),
                     result.position + 1);
        return false;
    }
    if (result.code != LURD_OK) {
        why = Pick(
            "Internal error: the solver's answer does not put every box on a goal; it "
            "is not given out.",
            "内部错误：求解器的解答没有把箱子全部推到目标，不予输出。");
        return false;
    }
    if (endGiven) {
        last.Normalize();
        if ((last.At(endX, endY) & CELL_MAN) == 0) {
            why = Pick(
                "Internal error: after the solver's answer the man cannot reach his final "
                "square; it is not given out.",
                "内部错误：求解器的解答结束后人无法走到指定的终点，不予输出。");
            return false;
        }
    }
    return true;
}

}  // namespace hm::cli
