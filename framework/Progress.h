#pragma once
// The progress channel of long runs (solves, optimizations): a rolling log of the last
// fifteen lines, a pump that lets the user interface breathe, and a cancel request that
// the first check after a pump reads and clears. Solvers reach the one current sink
// through the free functions below, which do nothing when no run is active.

#include <array>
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
};

// The sink of the active run, or null (process-wide; set by the framework when a
// progress window opens and cleared when it closes).
ProgressSink* CurrentProgress();
void SetCurrentProgress(ProgressSink* sink);

void ProgressAddLine(const std::string& line);
void ProgressPump();
// Read-and-clear of the cancel request; false when no run is active.
bool ProgressCancelRequested();

}  // namespace hm
