#pragma once
// Saving by atomic replacement: the content is written to a temporary file beside the
// target and renamed over the target only when the whole write succeeded, so a failed
// save never leaves a half-written file in place of a good one. The new file keeps the
// permission bits (and, for root, the owner) of the file it replaces; a symbolic link is
// written through to the file it points to; and the temporary files a killed save of
// the same file left behind are removed by the next save. A path that names a device or
// a pipe is written as it stands, and its refusals are failures.

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

namespace hm {

// Writes through `write` (binary stream) and replaces `path`. False when the temporary
// file cannot be created, the writer throws or leaves the stream failed, or the rename
// fails; the target is then untouched and the temporary file removed. Memory
// exhaustion (std::bad_alloc) is passed on after the clean-up.
bool WriteFileAtomically(const std::string& path, const std::function<void(std::ostream&)>& write);

// The largest file a reader takes in: well above any level collection or answer (an
// answer of 37000 pushes on a 60 x 60 level), and a bound on what a wrongly chosen file
// (a video, a device that never ends) can cost in memory before it is refused.
constexpr size_t MAX_INPUT_FILE_BYTES = size_t{128} << 20;

enum class InputRead { OK, FAILED, TOO_LARGE };

// Reads a whole file as bytes: FAILED when it cannot be opened or read (a folder
// included), TOO_LARGE when it holds more than MAX_INPUT_FILE_BYTES; `content` is set
// only on OK.
InputRead ReadWholeFile(const std::string& path, std::string& content);

}  // namespace hm
