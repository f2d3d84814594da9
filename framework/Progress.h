#pragma once
// The progress channel of long runs (solves, optimizations): a rolling log of the last
// fifteen lines, a pump that lets the user interface breathe, and a cancel request that
// the first check after a pump reads and clears. Solvers reach the one current sink
// through the free functions below, which do nothing when no run is active.

#include <array>
#include <cstdint>
#include <string>

namespace hm {

// The rolling log shown by a progress window: entry 0 is the oldest of fifteen lines.
class ProgressLog {
public:
    static constexpr int LINES = 15;
    void AddLine(const std::string& line);
    void Clear();
    // The non-empty entries, oldest first, each followed by one line feed.
    std::string Text() const;

private:
    std::array<std::string, LINES> lines_;
};

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void AddLine(const std::string& line) = 0;
    // Dispatches pending events; never waits.
    virtual void PumpMessages() = 0;
    // Returns the cancel request and clears it: a request is consumed by one check.
    virtual bool ReadAndClearCancel() = 0;
    // The work of the running search, reported with its progress lines: states examined
    // so far, and the bytes of memory its structures use out of the bytes allowed. A
    // window may show it; the default ignores it.
    virtual void ReportWork(int64_t states, int64_t bytesInUse, int64_t bytesAllowed);
};

// The sink of the active run, or null (process-wide; set by the framework when a
// progress window opens and cleared when it closes).
ProgressSink* CurrentProgress();
void SetCurrentProgress(ProgressSink* sink);

void ProgressAddLine(const std::string& line);
void ProgressPump();
void ProgressReportWork(int64_t states, int64_t bytesInUse, int64_t bytesAllowed);
// Read-and-clear of the cancel request; false when no run is active.
bool ProgressCancelRequested();

}  // namespace hm
