#pragma once
// The user-interface language. Every user-visible text exists as an English and a
// Simplified Chinese pair; the flag, set once at start-up, picks one of the two.

#include <string>

namespace hm {

struct CAppLanguage {
    bool m_bChinese = false;
};

// The program's one language flag (process-wide; tests reset it).
CAppLanguage& AppLanguage();

// True when the Chinese text of a pair is to be shown.
inline bool IsChinese() {
    return AppLanguage().m_bChinese;
}

// The English or the Chinese member of a pair, by the language flag.
inline const char* Pick(const char* english, const char* chinese) {
    return IsChinese() ? chinese : english;
}

// True when a locale name selects Simplified Chinese: it starts with zh_CN or zh_SG,
// or names a GBK, GB2312 or GB18030 codeset.
bool IsSimplifiedChineseLocale(const std::string& locale);

// The language the user's environment asks for: the first set (non-empty) of LC_ALL,
// LC_MESSAGES, LANG decides.
bool DetectChineseFromEnvironment();

// printf-style formatting into a std::string (texts with %d and %s placeholders).
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace hm
