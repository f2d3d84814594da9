#include "strongsolver/ThreadTurns.h"

#include <chrono>
#include <new>
#include <vector>

namespace hm::strong {

void RunTurns(const Level& level, const ThreadPlan& plan, bool byTime, RunControl& control,
              Budget& budget, Outcome* out, const std::function<void()>& report) {
    const std::vector<Turn>& turns = plan.turns;
    const size_t count = turns.size();
    auto endRun = [&](size_t k, int code) {
        out[k].code = code;
        control.finished.store(true);
    };
    try {
        for (size_t k = 0; k < count; ++k) {
            out[k].search = MakeSearch(turns[k].strategy, level, control, budget);
            out[k].code = -1;
        }
        // Each backward search in a thread looks for its positions in every forward one's
        // store and each forward one in every backward one's: where two meet, the two
        // halves make an answer.
        auto backward = [&](size_t k) { return StrategyOf(turns[k].strategy).backward; };
        for (size_t k = 0; k < count; ++k)
            for (size_t j = 0; j < count; ++j)
                if (backward(k) && !backward(j)) {
                    out[k].search->AddPartner(&out[j].search->Store());
                    out[j].search->AddPartner(&out[k].search->Store());
                }
        for (size_t k = 0; k < count; ++k)
            if (out[k].search->Begin() == RESULT_OK) return endRun(k, RESULT_OK);
        // Seconds each search has taken of this thread, over its weight.
        std::vector<double> used(count, 0.0);
        size_t next = 0;
        for (size_t active = count; active > 0;) {
            size_t k = next;
            if (byTime) {
                for (size_t j = 0; j < count; ++j)
                    if (out[j].code == -1 && (out[k].code != -1 || used[j] < used[k])) k = j;
            } else {
                while (out[k].code != -1) k = (k + 1) % count;
                next = (k + 1) % count;
            }
            const auto start = std::chrono::steady_clock::now();
            const int code = out[k].search->Step(StrategyOf(turns[k].strategy).slice);
            used[k] +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                turns[k].weight;
            if (report) report();
            if (code == -1) continue;
            if (code == RESULT_OK || code == RESULT_NO_SOLUTION) return endRun(k, code);
            if (code == RESULT_LIMIT_REACHED || control.StopCode() >= 0) {
                for (size_t j = 0; j < count; ++j)
                    if (out[j].code == -1) out[j].code = code;
                return;
            }
            out[k].code = code;
            --active;
        }
    } catch (const std::bad_alloc&) {
        for (size_t k = 0; k < count; ++k) {
            out[k].search.reset();
            out[k].code = RESULT_OUT_OF_MEMORY;
        }
        control.finished.store(true);
    }
}

}  // namespace hm::strong
