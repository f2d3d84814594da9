#include "strongsolver/StrongSolver.h"

#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "framework/Language.h"
#include "solver4/ResultCodes.h"
#include "strongsolver/Answer.h"
#include "strongsolver/Budget.h"
#include "strongsolver/Level.h"
#include "strongsolver/StartCheck.h"
#include "strongsolver/Strategies.h"
#include "strongsolver/ThreadTurns.h"

namespace hm {

using strong::Budget;
using strong::Level;
using strong::Outcome;
using strong::RunControl;
using strong::ThreadPlan;

std::vector<std::string> StrongSolver::StrategyNames() {
    std::vector<std::string> names;
    for (int k = 0; k < strong::STRATEGY_COUNT; ++k)
        names.push_back(strong::StrategyOf(static_cast<strong::StrategyId>(k)).name);
    return names;
}

int StrongSolver::Solve(const GBoard& problem, int width, int height, BoardArray& answer) {
    stats_ = StrongStats{};
    workStates_.store(0);
    workBytes_.store(0);
    if (width < 1 || height < 1 || width > MAX_SIZE || height > MAX_SIZE) return RESULT_NO_GOAL;
    try {
        Level level;
        const int setup = level.Read(problem, width, height);
        if (setup != RESULT_OK) return setup;
        if (strong::StartDead(level)) return RESULT_NO_SOLUTION;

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
        // The strategy table, or one strategy alone on one thread (a name that is none
        // runs the table).
        const strong::Strategy* alone =
            settings.strategy.empty() ? nullptr : strong::FindStrategy(settings.strategy);
        const std::vector<ThreadPlan> schedule =
            alone ? strong::Alone(alone->id) : strong::Schedule(settings.threads);
        const bool byTime = schedule.size() >= 2;
        size_t searches = 0;
        for (const ThreadPlan& plan : schedule) searches += plan.turns.size();
        if (progress_)
            progress_(Format(
                Pick("Strong search: %d boxes, %d searches.", "强力搜索：%d 个箱子，%d 路搜索。"),
                level.boxCount, static_cast<int>(searches)));
        int64_t nextReport = 200000;
        workAllowed_.store(limit, std::memory_order_relaxed);
        auto report = [&] {
            const int64_t states = control.states.load(std::memory_order_relaxed);
            workStates_.store(states, std::memory_order_relaxed);
            workBytes_.store(budget.Used(), std::memory_order_relaxed);
            if (!progress_ || states < nextReport) return;
            nextReport = states + 200000;
            progress_(Format(Pick("%lld states examined.", "已检查 %lld 个状态。"),
                             static_cast<long long>(states)));
        };
        // One outcome per search, thread by thread. The first thread's searches run on
        // this thread; a thread that cannot start leaves its searches out and the run
        // goes on with the others.
        std::vector<Outcome> outcomes(searches);
        {
            std::vector<std::thread> helpers;
            helpers.reserve(schedule.size());
            size_t first = schedule[0].turns.size();
            for (size_t t = 1; t < schedule.size(); ++t) {
                Outcome* out = &outcomes[first];
                const ThreadPlan& plan = schedule[t];
                first += plan.turns.size();
                try {
                    helpers.push_back(starter_([&level, &plan, byTime, &control, &budget, out] {
                        strong::RunTurns(level, plan, byTime, control, budget, out, nullptr);
                    }));
                } catch (const std::system_error&) {
                    if (progress_)
                        progress_(Format(Pick("Search thread %d could not start: the run goes "
                                              "on without its searches.",
                                              "第 %d 个搜索线程无法启动：不含其搜索继续求解。"),
                                         static_cast<int>(t + 1)));
                }
            }
            strong::RunTurns(level, schedule[0], byTime, control, budget, outcomes.data(), report);
            control.finished.store(true);
            for (std::thread& helper : helpers) helper.join();
        }
        stats_.states = control.states.load();
        stats_.peakBytes = budget.Peak();
        // The first answer in the table's order is taken; else a proof of no solution
        // or the memory budget, whichever search gave it.
        for (Outcome& o : outcomes)
            if (o.code == RESULT_OK) {
                return BuildAnswer(problem, level, o.search->Path(), answer)
                           ? RESULT_OK
                           : RESULT_INTERNAL_ERROR;
            }
        for (const Outcome& o : outcomes)
            if (o.code == RESULT_NO_SOLUTION || o.code == RESULT_OUT_OF_MEMORY) return o.code;
        // A limit or a stop: the caller's stop request names it whichever search saw it.
        if (cancel_ && cancel_->load()) return RESULT_INTERRUPTED;
        return outcomes[0].code;
    } catch (const std::bad_alloc&) {
        return RESULT_OUT_OF_MEMORY;
    }
}

}  // namespace hm
