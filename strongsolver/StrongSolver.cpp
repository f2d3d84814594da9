#include "strongsolver/StrongSolver.h"

#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "framework/Language.h"
#include "solver4/ResultCodes.h"
#include "strongsolver/Answer.h"
#include "strongsolver/Budget.h"
#include "strongsolver/Level.h"
#include "strongsolver/PullSearch.h"
#include "strongsolver/Search.h"

namespace hm {

namespace {

using strong::Budget;
using strong::Level;
using strong::RunControl;
using strong::SearchTask;

// The searches of the portfolio: forward, greedy by the assignment bound; backward from
// the packed goals, which finds the packing orders of goal rooms; and each of them again
// taking its open positions in turn from feature cells, so that no single hopeless way
// of packing holds it (measured on the development sets: each solves levels the others
// miss). A forward and a backward search sharing a thread also meet: a position one of
// them reaches that the other has stored joins their halves into an answer.
//
// A forward search by cells whose moves take one box to any square it can reach (see
// SearchPlan) finds the long box journeys of large goal-room levels that single pushes
// bury under a tree of positions; two threads run it in place of the greedy search, once
// free to fill goals in any order and once keeping to the goal areas' fill orders (at 10
// s on xsokoban-odd, each solves levels the other misses: 027 only the first, 031 only
// the second). The second thread's search by cells counts a room packed out of order as
// no progress (xsokoban-odd 071 solved in 2 s, never before).
//
// Since the box-move searches advise the moves that give the man more room, the free one
// is the strongest search of all and has the first thread to itself; the backward search
// that shared that thread joins the second (at 10 s: xsokoban-odd 39 instead of 37; with
// the backward search left out, 38, and sasquatch3 20 instead of 21; with the backward
// search kept in the first thread at 15 % of its time, xsokoban-odd 37).
enum class Kind { GREEDY, FEATURE_CELLS, PULL, PULL_CELLS, BOX_MOVES, BOX_MOVES_IN_ORDER };

// The searches each thread takes turns between, for one thread and for two. A one-thread
// run shares its thread by expansions alone, so that it is repeatable.
const std::vector<std::vector<Kind>> SCHEDULES[2] = {
    {{Kind::GREEDY, Kind::PULL}},
    {{Kind::BOX_MOVES},
     {Kind::BOX_MOVES_IN_ORDER, Kind::FEATURE_CELLS, Kind::PULL_CELLS, Kind::PULL}},
};

bool Backward(Kind kind) {
    return kind == Kind::PULL || kind == Kind::PULL_CELLS;
}

bool MovesBoxes(Kind kind) {
    return kind == Kind::BOX_MOVES || kind == Kind::BOX_MOVES_IN_ORDER;
}

// Expansions a forward search makes before the next search of its thread takes its
// turn; a backward search makes four times as many (its expansions cost less, and it is
// the one that packs goal rooms: at 10 s, xsokoban-odd 22 solved with twice as many, 28
// with four times, 27 with eight; the other development sets within one level).
constexpr int64_t SLICE = 1024;
constexpr int64_t BACKWARD_SLICES = 4;

// A box-move expansion costs many times a single-push one, by how far the boxes can go,
// so a box-move search sharing its thread is held to a share of the thread's time
// instead, taking short turns. At 10 s, one box-move search with the backward search of
// its thread: xsokoban-odd 35 and sasquatch3 22 with 30 %; with about half (turns of an
// eighth of a slice, by expansions), xsokoban-odd 35 but sasquatch3 20 (the backward
// search packs its levels). The fill-order search beside the three searches of the
// second thread is held to 35 %; its short turns, one per round, give it less (16 % on
// xsokoban-odd 031, which it then solves in 10 s instead of 1.5 s alone).
constexpr double BOX_MOVES_SHARE = 0.35;

int64_t Slice(Kind kind) {
    if (Backward(kind)) return BACKWARD_SLICES * SLICE;
    return MovesBoxes(kind) ? SLICE / 8 : SLICE;
}

struct Outcome {
    int code = RESULT_INTERRUPTED;
    std::unique_ptr<SearchTask> search;
};

std::unique_ptr<SearchTask> MakeSearch(Kind kind, const Level& level, RunControl& control,
                                       Budget& budget) {
    if (kind == Kind::PULL || kind == Kind::PULL_CELLS)
        return std::make_unique<strong::PullSearch>(level, control, budget,
                                                    kind == Kind::PULL_CELLS);
    strong::SearchPlan plan;
    plan.featureCells = kind == Kind::FEATURE_CELLS || MovesBoxes(kind);
    plan.boxMoves = MovesBoxes(kind);
    plan.fillOrder = kind == Kind::BOX_MOVES_IN_ORDER;
    plan.orderedPacking = kind == Kind::FEATURE_CELLS;
    return std::make_unique<strong::Search>(level, plan, control, budget);
}

// Runs one thread's searches in turns until one ends the run or all have ended.
// Solved, unsolvable and out of memory end the whole run; a limit or a stop ends this
// thread's searches; a search that has tried all it may (backward, or keeping to the
// fill orders) just leaves the turns.
void RunTurns(const Level& level, const std::vector<Kind>& kinds, RunControl& control,
              Budget& budget, Outcome* out, const std::function<void()>& report) {
    const size_t count = kinds.size();
    auto endRun = [&](size_t k, int code) {
        out[k].code = code;
        control.finished.store(true);
    };
    try {
        for (size_t k = 0; k < count; ++k) {
            out[k].search = MakeSearch(kinds[k], level, control, budget);
            out[k].code = -1;
        }
        // A forward and a backward search in one thread look for each other's positions:
        // where they meet, the two halves make an answer.
        for (size_t k = 0; k < count; ++k)
            for (size_t j = 0; j < count; ++j)
                if (Backward(kinds[k]) && !Backward(kinds[j])) {
                    out[k].search->SetPartner(&out[j].search->Store());
                    out[j].search->SetPartner(&out[k].search->Store());
                }
        for (size_t k = 0; k < count; ++k)
            if (out[k].search->Begin() == RESULT_OK) return endRun(k, RESULT_OK);
        // Seconds each search has taken of this thread, for the searches with a time share.
        std::vector<double> used(count, 0.0);
        for (size_t active = count; active > 0;) {
            for (size_t k = 0; k < count; ++k) {
                if (out[k].code != -1) continue;
                // Past its share, a box-move search waits while a search of the thread
                // without a share still runs (with two shares alone, both would wait).
                if (MovesBoxes(kinds[k])) {
                    double others = 0;
                    bool waits = false;
                    for (size_t j = 0; j < count; ++j)
                        if (j != k) {
                            others += used[j];
                            waits = waits || (out[j].code == -1 && !MovesBoxes(kinds[j]));
                        }
                    if (waits && used[k] > BOX_MOVES_SHARE / (1 - BOX_MOVES_SHARE) * others)
                        continue;
                }
                const auto start = std::chrono::steady_clock::now();
                const int code = out[k].search->Step(Slice(kinds[k]));
                used[k] +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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
        }
    } catch (const std::bad_alloc&) {
        for (size_t k = 0; k < count; ++k) {
            out[k].search.reset();
            out[k].code = RESULT_OUT_OF_MEMORY;
        }
        control.finished.store(true);
    }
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
        const auto& schedule = SCHEDULES[settings.threads >= 2 ? 1 : 0];
        size_t searches = 0;
        for (const auto& kinds : schedule) searches += kinds.size();
        if (progress_)
            progress_(Format(
                Pick("Strong search: %d boxes, %d searches.", "强力搜索：%d 个箱子，%d 路搜索。"),
                level.boxCount, static_cast<int>(searches)));
        int64_t nextReport = 200000;
        auto report = [&] {
            const int64_t states = control.states.load(std::memory_order_relaxed);
            if (!progress_ || states < nextReport) return;
            nextReport = states + 200000;
            progress_(Format(Pick("%lld states examined.", "已检查 %lld 个状态。"),
                             static_cast<long long>(states)));
        };
        // One outcome per search, thread by thread.
        std::vector<Outcome> outcomes(searches);
        {
            std::thread helper;
            if (schedule.size() == 2)
                helper = std::thread([&] {
                    RunTurns(level, schedule[1], control, budget, &outcomes[schedule[0].size()],
                             nullptr);
                });
            RunTurns(level, schedule[0], control, budget, outcomes.data(), report);
            control.finished.store(true);
            if (helper.joinable()) helper.join();
        }
        stats_.states = control.states.load();
        stats_.peakBytes = budget.Peak();
        // The first thread's verdicts count first: a one-thread run and a two-thread run
        // agree whenever the first thread decides.
        for (Outcome& o : outcomes)
            if (o.code == RESULT_OK) {
                BuildAnswer(problem, level, o.search->Path(), answer);
                return RESULT_OK;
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
