#pragma once
// What kind of file a user opened, told by its content rather than its name: a native
// document starts with its magic, an answer file with its header, level text holds
// at least one level (board/LevelCollection.h), and answer text holds one block of moves
// (LURD letters, run counts and brackets, blanks and line ends).

#include <optional>
#include <string_view>

namespace hm {

enum class FileKind { NATIVE_DOCUMENT, ANSWER_FILE, LEVEL_TEXT, LURD_TEXT, UNKNOWN };

FileKind DetectFileKind(std::string_view bytes);

// The moves of an answer text file as other programs write it: one block of move lines
// with, around it, blank lines, ';' comments, "Key: value" lines (Title, Author, Comment)
// and one "Solution..." header line before the moves. The block runs from its first
// move line to its last; nothing when the text is anything else.
std::optional<std::string_view> AnswerTextMoves(std::string_view bytes);

}  // namespace hm
