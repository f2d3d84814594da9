/*
 * Keeps a rolling log of lines and forwards progress calls to one process-wide sink, which is not
 * owned here.
 */
#include "framework/Progress.h"

namespace hm {

void ProgressLog::AddLine(const std::string& line) {
    // Moving up from the front drops the oldest line: entry 1 goes to 0, and finally 14 to 13,
    // which frees 14 for the new line.
    for (int i = 0; i + 1 < LINES; ++i) lines_[i] = std::move(lines_[i + 1]);
    lines_[LINES - 1] = line;
}

void ProgressLog::Clear() {
    for (auto& line : lines_) line.clear();
}

std::string ProgressLog::Text() const {
    std::string text;
    for (const auto& line : lines_) {
        // Lines enter at the end, so a log not yet full has empty entries in front.
        if (line.empty()) continue;
        text += line;
        text += '\n';
    }
    return text;
}

void ProgressSink::ReportWork(int64_t, int64_t, int64_t) {}

namespace {
ProgressSink* g_pProgressSink = nullptr;
}

ProgressSink* CurrentProgress() {
    return g_pProgressSink;
}
void SetCurrentProgress(ProgressSink* sink) {
    g_pProgressSink = sink;
}

void ProgressAddLine(const std::string& line) {
    if (g_pProgressSink != nullptr) g_pProgressSink->AddLine(line);
}

void ProgressPump() {
    if (g_pProgressSink != nullptr) g_pProgressSink->PumpMessages();
}

void ProgressReportWork(int64_t states, int64_t bytesInUse, int64_t bytesAllowed) {
    if (g_pProgressSink != nullptr) g_pProgressSink->ReportWork(states, bytesInUse, bytesAllowed);
}

bool ProgressCancelRequested() {
    // A true result uses up the request, so the caller must act on it.
    return g_pProgressSink != nullptr && g_pProgressSink->ReadAndClearCancel();
}

}  // namespace hm
