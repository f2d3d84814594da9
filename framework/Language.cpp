#include "framework/Language.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace hm {

CAppLanguage& AppLanguage() {
    static CAppLanguage language;
    return language;
}

bool IsSimplifiedChineseLocale(const std::string& locale) {
    if (locale.rfind("zh_CN", 0) == 0 || locale.rfind("zh_SG", 0) == 0) return true;
    std::string upper = locale;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    auto dot = upper.find('.');
    if (dot == std::string::npos) return false;
    std::string codeset = upper.substr(dot + 1);
    auto at = codeset.find('@');
    if (at != std::string::npos) codeset.resize(at);
    codeset.erase(std::remove(codeset.begin(), codeset.end(), '-'), codeset.end());
    return codeset == "GBK" || codeset == "GB2312" || codeset == "GB18030";
}

bool DetectChineseFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return IsSimplifiedChineseLocale(value);
    }
    return false;
}

std::string Format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), fmt, args);
        text.resize(static_cast<size_t>(length));
    }
    va_end(args);
    return text;
}

}  // namespace hm
