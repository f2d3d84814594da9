#pragma once
// What kind of file a user opened, told by its content rather than its name: a native
// document starts with its magic, an answer file with its header, level text holds
// at least one level (board/LevelCollection.h), and answer text holds moves only (LURD
// letters, run counts and brackets, blanks and line ends).

#include <string_view>

namespace hm {

enum class FileKind { NATIVE_DOCUMENT, ANSWER_FILE, LEVEL_TEXT, LURD_TEXT, UNKNOWN };

FileKind DetectFileKind(std::string_view bytes);

}  // namespace hm
