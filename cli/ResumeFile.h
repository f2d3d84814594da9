#pragma once
// The resume file of `solve --json --resume FILE`: the JSON lines of the levels an
// earlier run finished. Their levels are skipped; the lines of the levels this run
// finishes are appended, each whole.

#include <string>
#include <vector>

namespace hm::cli {

struct KeptLevel {
    std::string file;  // as the line names it (JSON-decoded)
    int level = 0;
    int code = 0;
};

// Reads FILE (a missing file is an empty one) and opens it for appending. A last line
// without its line end (a write cut short by a crash of the machine) is cut off, so
// that the level it names is solved again. False with `error` set when the file cannot
// be read or opened, or a line is not one of solve's JSON lines.
bool OpenResumeFile(const std::string& path, std::vector<KeptLevel>& kept, int& fd,
                    std::string& error);

// The form in which a resume line names `path`: what JsonString makes of it, decoded.
std::string ResumeName(const std::string& path);

}  // namespace hm::cli
