#pragma once
// The limits a solve command runs under, from the Method4 options: the memory its
// searches may use (past it they stop with the out-of-memory result) and the time it
// may take (past it the next cancel check stops it as cancelled). Neither changes what
// the searches do before they stop.

#include <cstdint>
#include <string>

#include "framework/Progress.h"

namespace hm {

struct Options;

// Puts the persisted options of the Method4 solver into its settings at start-up: the
// volume-set time, the solve memory budget and time limit (a negative value stored by
// hand reads as none).
void ApplySolverOptions(const Options& options);

// The memory budget's default (three quarters of physical memory) in megabytes.
int DefaultSolveMemoryMb();

// "Solving stopped: the time limit of %d seconds was reached." in the current language.
std::string TimeLimitMessage(int seconds);

// For the life of a solve: the memory limit in force, and between the solver and the
// open progress window a sink whose cancel check also reports a request once the time
// limit has passed (by the framework's tick counter). Open the progress window first;
// End (or the destructor) restores both before the window closes.
class SolveLimits : public ProgressSink {
public:
    SolveLimits(int memoryMb, int seconds);
    ~SolveLimits() override;
    SolveLimits(const SolveLimits&) = delete;
    SolveLimits& operator=(const SolveLimits&) = delete;

    void End();
    // True when the solve was stopped by the time limit rather than by the user.
    bool TimedOut() const { return timedOut_; }

    void AddLine(const std::string& line) override;
    void PumpMessages() override;
    bool ReadAndClearCancel() override;
    void ReportWork(int64_t states, int64_t bytesInUse, int64_t bytesAllowed) override;

private:
    ProgressSink* window_;
    int64_t previousLimit_;
    uint32_t start_;
    uint32_t limitMs_;
    bool timedOut_ = false;
    bool active_ = true;
};

}  // namespace hm
