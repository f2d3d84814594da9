#include "document/LurdCheck.h"

#include <string>

#include "solver4/SolverState.h"

namespace hm {

ReplayResult CheckLurd(const GBoard& start, std::string_view letters, const PushSink& onPush) {
    ReplayResult result;
    result.code = SolverSetup(start);
    if (result.code != 0) return result;

    GBoard work;
    work.CopyFrom(start);
    for (size_t i = 0; i < letters.size(); ++i) {
        const char c = letters[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        const int step = StepLurd(work, c);
        if (step == STEP_REFUSED) {
            result.code = LURD_BAD_CHAR;
            result.position = static_cast<int>(i);
            return result;
        }
        ++result.moves;
        if (step == STEP_PUSHED) {
            ++result.pushes;
            if (onPush) onPush(work);
        }
    }
    for (int y = 0; y < BoardHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x)
            if ((work.At(x, y) & CELL_GOAL) != 0 && !IsPlainBox(work.At(x, y))) {
                result.code = LURD_UNSOLVED;
                return result;
            }
    result.code = LURD_OK;
    return result;
}

ReplayResult CheckLurdInput(const GBoard& start, std::string_view text, const PushSink& onPush) {
    return ReplayOnLurdInput(
        text, [&](const std::string& letters) { return CheckLurd(start, letters, onPush); });
}

}  // namespace hm
