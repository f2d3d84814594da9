#pragma once
// The output of a solve over many levels: each level's lines on standard output in
// level order however the levels finish, each JSON line appended whole to the resume
// file as its level finishes, and on a terminal a progress line on standard error.

#include <chrono>
#include <cstddef>
#include <map>
#include <string>

namespace hm::cli {

class BatchOutput {
public:
    // `total` levels to finish in this run; the progress line only when `progress`.
    BatchOutput(size_t total, bool progress);
    ~BatchOutput();
    BatchOutput(const BatchOutput&) = delete;
    BatchOutput& operator=(const BatchOutput&) = delete;

    // Appends every finished level's line to this open file descriptor (-1: none).
    void SetResumeFile(int fd) { resumeFd_ = fd; }

    // Level `index` (from 0, in level order) finished with these lines; `recorded` says
    // whether they go to the resume file (not for a process that was killed, whose
    // level is solved again by the next run). False when standard output or the resume
    // file cannot be written: the caller stops.
    bool Finish(size_t index, std::string lines, bool succeeded, bool recorded);

    // Redraws the progress line (the elapsed time moves on).
    void Tick();
    // Leaves the last progress line standing.
    void Close();

    // Why the last Finish failed.
    const std::string& Error() const { return error_; }

private:
    void ClearLine();
    void DrawLine();

    size_t total_;
    bool progress_;
    int resumeFd_ = -1;
    size_t nextToPrint_ = 0;
    std::map<size_t, std::string> waiting_;  // finished, waiting for an earlier level
    size_t solved_ = 0;
    size_t failed_ = 0;
    size_t shownWidth_ = 0;
    std::chrono::steady_clock::time_point start_;
    std::string error_;
};

// True when standard error is a terminal: the progress line is for people, and scripts
// and CI see clean output.
bool StderrIsTerminal();

}  // namespace hm::cli
