#include "strongsolver/StrongSolver.h"

#include <memory>
#include <new>
#include <thread>

#include "framework/Language.h"
#include "solver4/ResultCodes.h"
#include "strongsolver/Answer.h"
#include "strongsolver/Budget.h"
#include "strongsolver/Level.h"
#include "strongsolver/Search.h"

namespace hm {

namespace {

using strong::Budget;
using strong::Level;
using strong::RunControl;
using strong::Search;
using strong::SearchPlan;

// The portfolio: the first search goes for the goals greedily; the second is as greedy
// but takes its open positions in turn from cells of boxes off goals and separate floor
// areas, so that no single hopeless way of packing holds it (measured on the development
// sets at equal state counts: each solves levels the other misses).
const SearchPlan PLANS[2] = {
    {false},
    {true},
};

struct Outcome {
    int code = RESULT_INTERRUPTED;
    std::unique_ptr<Search> search;
};

void RunOne(const Level& level, int plan, RunControl& control, Budget& budget, Outcome& out,
            const std::function<void(int64_t)>& report) {
    try {
        out.search = std::make_unique<Search>(level, PLANS[plan], control, budget);
        out.code = out.search->Run(report);
    } catch (const std::bad_alloc&) {
        out.search.reset();
        out.code = RESULT_OUT_OF_MEMORY;
    }
    // Solved and unsolvable end the whole run; limits and stops end only this search.
    if (out.code == RESULT_OK || out.code == RESULT_NO_SOLUTION || out.code == RESULT_OUT_OF_MEMORY)
        control.finished.store(true);
}

}  // namespace

int StrongSolver::Solve(const GBoard& problem, int width, int height, BoardArray& answer) {
    stats_ = StrongStats{};
    if (width < 1 || height < 1 || width > MAX_SIZE || height > MAX_SIZE) return RESULT_NO_GOAL;
    try {
        Level level;
        const int setup = level.Read(problem, width, height);
        if (setup != RESULT_OK) return setup;

        const int64_t limit =
            settings.memoryBytes > 0 ? settings.memoryBytes : strong::DefaultMemoryBytes();
        Budget budget(limit);
        RunControl control;
        control.cancel = cancel_;
        control.maxStates = settings.maxStates;
        if (settings.endMan >= 0 && settings.endMan < level.squares && !level.wall[settings.endMan])
            control.endMan = settings.endMan;
        if (settings.timeLimitMs > 0) {
            control.hasDeadline = true;
            control.deadline =
                std::chrono::steady_clock::now() + std::chrono::milliseconds(settings.timeLimitMs);
        }
        const int count = settings.threads >= 2 ? 2 : 1;
        if (progress_)
            progress_(Format(
                Pick("Strong search: %d boxes, %d searches.", "强力搜索：%d 个箱子，%d 路搜索。"),
                level.boxCount, count));
        int64_t nextReport = 200000;
        auto report = [&](int64_t) {
            const int64_t states = control.states.load(std::memory_order_relaxed);
            if (!progress_ || states < nextReport) return;
            nextReport = states + 200000;
            progress_(Format(Pick("%lld states examined.", "已检查 %lld 个状态。"),
                             static_cast<long long>(states)));
        };
        Outcome outcomes[2];
        {
            std::thread helper;
            if (count == 2)
                helper =
                    std::thread([&] { RunOne(level, 1, control, budget, outcomes[1], nullptr); });
            RunOne(level, 0, control, budget, outcomes[0], report);
            control.finished.store(true);
            if (helper.joinable()) helper.join();
        }
        stats_.states = control.states.load();
        stats_.peakBytes = budget.Peak();
        // The first search's verdict counts first: it makes a one-search run and a
        // two-search run agree whenever the first search decides.
        for (int i = 0; i < count; ++i)
            if (outcomes[i].code == RESULT_OK) {
                BuildAnswer(problem, level, outcomes[i].search->Store(), outcomes[i].search->Path(),
                            answer);
                return RESULT_OK;
            }
        for (int i = 0; i < count; ++i)
            if (outcomes[i].code == RESULT_NO_SOLUTION || outcomes[i].code == RESULT_OUT_OF_MEMORY)
                return outcomes[i].code;
        // A limit or a stop: the caller's stop request names it whichever search saw it.
        if (cancel_ && cancel_->load()) return RESULT_INTERRUPTED;
        return outcomes[0].code;
    } catch (const std::bad_alloc&) {
        return RESULT_OUT_OF_MEMORY;
    }
}

}  // namespace hm
