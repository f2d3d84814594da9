#pragma once
// A text of the interface in the user's language, as a Qt string.

#include <QString>

#include "framework/Language.h"

namespace hm {

inline QString PickText(const char* english, const char* chinese) {
    return QString::fromUtf8(Pick(english, chinese));
}

}  // namespace hm
