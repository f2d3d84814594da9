#include "document/SolveLimits.h"

#include "framework/Language.h"
#include "framework/Options.h"
#include "framework/Services.h"
#include "solver4/SearchCore.h"
#include "solver4/SolverState.h"

namespace hm {

namespace {
constexpr int64_t MEGABYTE = int64_t{1} << 20;
}

void ApplySolverOptions(const Options& options) {
    SolverSettings& settings = Settings();
    settings.maxVolumeTime = options.solver4MaxVolumeTime;
    settings.maxSolveMemoryMb =
        options.solver4MaxSolveMemory > 0 ? options.solver4MaxSolveMemory : 0;
    settings.maxSolveTime = options.solver4MaxSolveTime > 0 ? options.solver4MaxSolveTime : 0;
}

int DefaultSolveMemoryMb() {
    const int64_t megabytes = MemoryBudget::DefaultLimit() / MEGABYTE;
    return megabytes > 2147483647 ? 2147483647 : static_cast<int>(megabytes);
}

std::string TimeLimitMessage(int seconds) {
    return Format(Pick("Solving stopped: the time limit of %d seconds was reached.",
                       "求解已停止：已达到%d秒的时间限制。"),
                  seconds);
}

SolveLimits::SolveLimits(int memoryMb, int seconds)
    : window_(CurrentProgress()),
      previousLimit_(MemoryBudget::Instance().ChosenLimit()),
      start_(Framework().GetTickCount()),
      // Beyond 49 days the wrapping tick counter cannot tell; such a limit is none.
      limitMs_(seconds > 0 && seconds < 4000000 ? static_cast<uint32_t>(seconds) * 1000u : 0u) {
    if (memoryMb > 0) MemoryBudget::Instance().SetLimit(int64_t{memoryMb} * MEGABYTE);
    SetCurrentProgress(this);
}

SolveLimits::~SolveLimits() {
    End();
}

void SolveLimits::End() {
    if (!active_) return;
    active_ = false;
    MemoryBudget::Instance().SetLimit(previousLimit_);
    if (CurrentProgress() == this) SetCurrentProgress(window_);
}

void SolveLimits::AddLine(const std::string& line) {
    if (window_ != nullptr) window_->AddLine(line);
}

void SolveLimits::PumpMessages() {
    if (window_ != nullptr) window_->PumpMessages();
}

bool SolveLimits::ReadAndClearCancel() {
    if (window_ != nullptr && window_->ReadAndClearCancel()) return true;
    if (limitMs_ == 0 || Framework().GetTickCount() - start_ < limitMs_) return false;
    timedOut_ = true;
    return true;
}

void SolveLimits::ReportWork(int64_t states, int64_t bytesInUse, int64_t bytesAllowed) {
    if (window_ != nullptr) window_->ReportWork(states, bytesInUse, bytesAllowed);
}

}  // namespace hm
