#include "document/ResultMessages.h"

#include "framework/Language.h"
#include "framework/Services.h"
#include "solver1/Method1.h"
#include "solver4/ResultCodes.h"

namespace hm {

std::string ResultMessage(int code) {
    switch (code) {
        case RESULT_OK:
            return {};
        case RESULT_OUT_OF_MEMORY:
            return Pick("Out of memory. Please save and then restart the program.",
                        "内存已经耗尽。请保存游戏并重新启动程序。");
        case RESULT_INTERNAL_ERROR:
            return Pick(
                "Internal error: the solver could not build a valid answer. Please "
                "report to author.",
                "内部错误：求解器未能生成有效的解答。请向作者报告错误。");
        case RESULT_NO_SOLUTION:
            return Pick("Proved no solution.", "证明无解。");
        case RESULT_LIMIT_REACHED:
            return Pick("Solving failed.", "搜索状态数已经超过设定，但仍然未找到解答。");
        case RESULT_INTERRUPTED:
            return Pick("Solving interrupted.", "求解被中断。");
        case RESULT_NOT_ENCLOSED:
            return Pick("The game field is not enclosed by wall.",
                        "仓库场地没有被封闭的墙所包围。");
        case RESULT_BAD_PEOPLE_COUNT:
            return Pick("No people or more than one peolple.", "没有人或者多于一个人。");
        case RESULT_BOX_GOAL_MISMATCH:
            return Pick("The number of boxes and destination is not equal.",
                        "箱子个数和目标个数不相等。");
        case RESULT_NO_GOAL:
            return Pick("Destination hasn't been set.", "没有设定目标点。");
        default:
            return Format(Pick("Unknown return value: %d, please report to author.",
                               "未知的返回码: %d, 请向作者报告错误。"),
                          code);
    }
}

std::string Method1ResultMessage(int code) {
    switch (code) {
        case METHOD1_SOLVED:
            return {};
        case METHOD1_TOO_MANY_BOXES:
            return Pick("Too many boxes.", "箱子个数太多。");
        case METHOD1_NO_SOLUTION:
            return Pick("Proved no solution.", "证明无解。");
        case METHOD1_OUT_OF_QUEUE:
            return "Out of Queue space.";  // the same text in both languages
        case METHOD1_TOO_HIGH:
            return Pick("The height is too large.", "高度超过程序允许值。");
        case METHOD1_TOO_WIDE:
            return Pick("The width is too large.", "宽度超过程序允许值。");
        // The level checks and memory exhaustion read as they do for Method4.
        case METHOD1_NOT_ENCLOSED:
        case METHOD1_BAD_PEOPLE_COUNT:
        case METHOD1_BOX_GOAL_MISMATCH:
        case METHOD1_NO_GOAL:
        case METHOD1_OUT_OF_MEMORY:
            return ResultMessage(code);
        default:
            return Format(Pick("Unknown return value: %d, please report to author.",
                               "未知的返回码: %d, 请向作者报告错误。"),
                          code);
    }
}

void ShowResultMessage(int code) {
    if (code == RESULT_OK) return;
    Framework().MessageBox(ResultMessage(code));
}

}  // namespace hm
