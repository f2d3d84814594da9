#pragma once
// What every fuzz target shares: a reader over the fuzzer's bytes, a fresh process
// state per input (level size, solver settings, language, headless services, a small
// search memory budget) and a check that stops the run with a message.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "board/Board.h"
#include "framework/Headless.h"
#include "framework/Language.h"
#include "framework/Options.h"
#include "solver4/SearchCore.h"
#include "solver4/SolverState.h"

namespace hm::fuzz {

// Takes bytes from the front of the input; past the end every read gives 0.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return pos_ >= size_; }
    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    int Below(int limit) { return limit <= 0 ? 0 : Byte() % limit; }
    // The next `count` bytes (fewer at the end) as a string.
    std::string Take(size_t count) {
        const size_t n = std::min(count, size_ - pos_);
        std::string text(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return text;
    }
    std::string Rest() { return Take(size_ - pos_); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;  // never past size_
};

// A search memory budget far below the sanitizer's limit: a run that would need more
// ends with std::bad_alloc, which the entry points report as out of memory.
constexpr int64_t FUZZ_MEMORY_BUDGET = int64_t{256} << 20;

// One input's fresh start: the program-start level size, settings and options,
// English, headless services.
inline void FreshProcessState(HeadlessServices& services) {
    ResetBoardSize();
    ResetSolverSettings();
    ResetProgressBuckets();
    PersistedOptions() = Options{};
    AppLanguage().m_bChinese = false;
    MemoryBudget::Instance().SetLimit(FUZZ_MEMORY_BUDGET);
    SetFramework(&services);
}

// A broken promise found by a target: say which and stop (libFuzzer keeps the input).
[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
}

inline void Check(bool holds, const std::string& what) {
    if (!holds) Fail(what);
}

// Two boards hold the same squares inside the level.
inline bool SameSquares(const GBoard& a, const GBoard& b) {
    for (int y = 0; y < BoardHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x)
            if (a.At(x, y) != b.At(x, y)) return false;
    return true;
}

}  // namespace hm::fuzz
