#include "cli/BatchOutput.h"

#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "framework/Language.h"

namespace hm::cli {

namespace {

std::string Clock(double seconds) {
    const long long whole = static_cast<long long>(seconds + 0.5);
    return Format("%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
}

// Writes all of `text`; false on a write error.
bool WriteWhole(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool StderrIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

BatchOutput::BatchOutput(size_t total, bool progress)
    : total_(total), progress_(progress && total > 1), start_(std::chrono::steady_clock::now()) {
    DrawLine();
}

BatchOutput::~BatchOutput() {
    Close();
}

bool BatchOutput::Finish(size_t index, std::string lines, bool succeeded, bool recorded) {
    ++(succeeded ? solved_ : failed_);
    // One write per line: a run killed at any moment leaves no half line in the file.
    if (recorded && resumeFd_ >= 0 && !WriteWhole(resumeFd_, lines)) {
        error_ = "cannot append to the resume file";
        return false;
    }
    waiting_.emplace(index, std::move(lines));
    ClearLine();
    for (auto it = waiting_.find(nextToPrint_); it != waiting_.end();
         it = waiting_.find(nextToPrint_)) {
        std::cout << it->second;
        waiting_.erase(it);
        ++nextToPrint_;
    }
    std::cout.flush();
    if (!std::cout) {
        error_ = "cannot write to standard output";
        return false;
    }
    DrawLine();
    return true;
}

void BatchOutput::Tick() {
    if (!progress_) return;
    ClearLine();
    DrawLine();
}

void BatchOutput::Close() {
    if (!progress_) return;
    progress_ = false;
    if (shownWidth_ > 0) std::cerr << '\n' << std::flush;
}

void BatchOutput::ClearLine() {
    if (!progress_ || shownWidth_ == 0) return;
    // Back to the line's start and erase it (the line is shown on terminals only).
    std::cerr << "\r\033[K" << std::flush;
    shownWidth_ = 0;
}

void BatchOutput::DrawLine() {
    if (!progress_) return;
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const size_t done = solved_ + failed_;
    const std::string left =
        done == 0 || done >= total_
            ? std::string("-")
            : Clock(elapsed / static_cast<double>(done) * static_cast<double>(total_ - done));
    const std::string line =
        Format(Pick("%zu of %zu levels done, %zu solved, %zu failed, %s elapsed, %s left",
                    "已完成%zu/%zu关，解出%zu关，失败%zu关，已用%s，剩余约%s"),
               done, total_, solved_, failed_, Clock(elapsed).c_str(), left.c_str());
    std::cerr << '\r' << line << std::flush;
    shownWidth_ = line.size();
}

}  // namespace hm::cli
