#include "cli/AnswerCheck.h"

#include "document/LurdCheck.h"
#include "framework/Language.h"

namespace hm::cli {

bool AnswerReplays(const GBoard& start, const std::string& lurd, std::string& why) {
    const ReplayResult result = CheckLurd(start, lurd);
    if (result.code == LURD_OK) return true;
    if (result.code == LURD_BAD_CHAR)
        why = Format(Pick("Internal error: the solver's answer does not replay (step %d is "
                          "impossible); it is not given out.",
                          "内部错误：求解器的解答无法重放（第%d步无法走出），不予输出。"),
                     result.position + 1);
    else
        why = Pick(
            "Internal error: the solver's answer does not put every box on a goal; it "
            "is not given out.",
            "内部错误：求解器的解答没有把箱子全部推到目标，不予输出。");
    return false;
}

}  // namespace hm::cli
