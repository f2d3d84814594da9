#include "framework/Dialogs.h"

#include "framework/Language.h"

namespace hm {

std::optional<std::string> CheckRange(long long value, long long low, long long high) {
    if (value >= low && value <= high) return std::nullopt;
    return Format(Pick("Please enter an integer between %lld and %lld.",
                       "请输入一个介于 %lld 和 %lld 之间的整数。"),
                  low, high);
}

std::optional<std::string> Validate(const SizeDialogData& data) {
    if (auto message = CheckRange(data.height, 3, 60)) return message;
    return CheckRange(data.width, 3, 60);
}

std::optional<std::string> Validate(const ResizeDialogData& data) {
    if (auto message = CheckRange(data.width, 3, 60)) return message;
    return CheckRange(data.height, 3, 60);
}

std::optional<std::string> Validate(const OptimizeDialogData& data) {
    if (auto message = CheckRange(data.numBoxes, 2, 99999)) return message;
    if (auto message = CheckRange(data.maxStates, 0, 2147483647)) return message;
    return CheckRange(data.beginStep, 0, 2147483647);
}

std::optional<std::string> Validate(const Method4OptionsDialogData& data) {
    if (auto message = CheckRange(data.timeLimit, 0, 2147483647)) return message;
    if (auto message = CheckRange(data.memoryLimit, 1, 2147483647)) return message;
    return CheckRange(data.solveTimeLimit, 0, 2147483647);
}

}  // namespace hm
