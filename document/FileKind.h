#pragma once
// What kind of file a user opened, told by its content rather than its name: a native
// document starts with its magic, an answer file with its header, and level text holds
// at least one level (board/LevelCollection.h).

#include <string_view>

namespace hm {

enum class FileKind { NATIVE_DOCUMENT, ANSWER_FILE, LEVEL_TEXT, UNKNOWN };

FileKind DetectFileKind(std::string_view bytes);

}  // namespace hm
