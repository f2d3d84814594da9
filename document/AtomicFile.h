#pragma once
// Saving by atomic replacement: the content is written to a temporary file beside the
// target and renamed over the target only when the whole write succeeded, so a failed
// save never leaves a half-written file in place of a good one.

#include <functional>
#include <ostream>
#include <string>

namespace hm {

// Writes through `write` (binary stream) and replaces `path`. False when the temporary
// file cannot be created, the writer throws or leaves the stream failed, or the rename
// fails; the target is then untouched and the temporary file removed. Memory
// exhaustion (std::bad_alloc) is passed on after the clean-up.
bool WriteFileAtomically(const std::string& path, const std::function<void(std::ostream&)>& write);

// Reads a whole file as bytes; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& content);

}  // namespace hm
