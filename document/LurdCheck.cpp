#include "document/LurdCheck.h"

#include <string>

namespace hm {

ReplayResult CheckLurdInput(const GBoard& start, std::string_view text, const PushSink& onPush) {
    return ReplayOnLurdInput(
        text, [&](const std::string& letters) { return CheckLurd(start, letters, onPush); });
}

}  // namespace hm
