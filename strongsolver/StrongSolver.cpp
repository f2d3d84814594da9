#include "strongsolver/StrongSolver.h"

#include <memory>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include "framework/Language.h"
#include "solver4/ResultCodes.h"
#include "strongsolver/Answer.h"
#include "strongsolver/Budget.h"
#include "strongsolver/FessSearch.h"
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
enum class Kind { GREEDY, FEATURE_CELLS, PULL, PULL_CELLS, BOX_MOVES, BOX_MOVES_IN_ORDER, FESS };

// A search of a thread's turns, and its weight: in a two-thread run, each search of a
// thread gets the share of the thread's time its weight gives it.
struct Turn {
    Kind kind;
    double weight;
};

// The searches each thread takes turns between, for one thread and for two. A one-thread
// run shares its thread by expansions alone, so that it is repeatable.
//
// An expansion costs each search differently (a box move many single pushes, a backward
// search by cells several times a plain one), so turns by expansions gave the second
// thread's searches shares no one chose: on xsokoban-odd 013 the plain backward search
// got a tenth of the thread and solved the level in 10 s, alone in 0.8 s. By time, the
// backward search by cells, which packs the most levels of the second thread, gets half
// of it and the other three a sixth each (at 10 s: xsokoban-odd 39 with 013, 031 and 087
// in 4.6, 7.0 and 6.4 s, sasquatch2 25, sasquatch4 33; with two fifths, xsokoban-odd 39
// but sasquatch2 23; with equal shares, xsokoban-odd 38).
const std::vector<std::vector<Turn>> SCHEDULES[2] = {
    {{{Kind::GREEDY, 1}, {Kind::PULL, 1}}},
    {{{Kind::BOX_MOVES, 1}},
     {{Kind::BOX_MOVES_IN_ORDER, 1},
      {Kind::FEATURE_CELLS, 1},
      {Kind::PULL_CELLS, 3},
      {Kind::PULL, 1}}},
};

bool Backward(Kind kind) {
    return kind == Kind::PULL || kind == Kind::PULL_CELLS;
}

bool MovesBoxes(Kind kind) {
    return kind == Kind::BOX_MOVES || kind == Kind::BOX_MOVES_IN_ORDER || kind == Kind::FESS;
}

// The searches by name, for running one alone (StrongSettings::strategy).
const std::pair<const char*, Kind> STRATEGIES[] = {
    {"greedy", Kind::GREEDY},       {"feature-cells", Kind::FEATURE_CELLS},
    {"pull", Kind::PULL},           {"pull-cells", Kind::PULL_CELLS},
    {"box-moves", Kind::BOX_MOVES}, {"box-moves-in-order", Kind::BOX_MOVES_IN_ORDER},
    {"fess", Kind::FESS},
};

// Expansions a search makes in one turn. By expansions, a backward search makes four
// times as many as a forward one (its expansions cost less, and it is the one that packs
// goal rooms: at 10 s, xsokoban-odd 22 solved with twice as many, 28 with four times, 27
// with eight; the other development sets within one level). A box-move expansion costs
// many times a single-push one, by how far the boxes can go, so its turns are short.
constexpr int64_t SLICE = 1024;
constexpr int64_t BACKWARD_SLICES = 4;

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
    if (kind == Kind::FESS) return std::make_unique<strong::FessSearch>(level, control, budget);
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
// fill orders) just leaves the turns. By time, the next turn is the search furthest
// behind its share; else the searches take turns in order.
void RunTurns(const Level& level, const std::vector<Turn>& turns, bool byTime, RunControl& control,
              Budget& budget, Outcome* out, const std::function<void()>& report) {
    const size_t count = turns.size();
    auto endRun = [&](size_t k, int code) {
        out[k].code = code;
        control.finished.store(true);
    };
    try {
        for (size_t k = 0; k < count; ++k) {
            out[k].search = MakeSearch(turns[k].kind, level, control, budget);
            out[k].code = -1;
        }
        // Each backward search in a thread looks for its positions in every forward one's
        // store and each forward one in every backward one's: where two meet, the two
        // halves make an answer.
        for (size_t k = 0; k < count; ++k)
            for (size_t j = 0; j < count; ++j)
                if (Backward(turns[k].kind) && !Backward(turns[j].kind)) {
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
            const int code = out[k].search->Step(Slice(turns[k].kind));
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

}  // namespace

bool StrongSolver::IsStrategy(const std::string& name) {
    for (const auto& strategy : STRATEGIES)
        if (name == strategy.first) return true;
    return false;
}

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
        bool twoThreads = settings.threads >= 2;
        std::vector<std::vector<Turn>> alone;
        for (const auto& [name, kind] : STRATEGIES)
            if (settings.strategy == name) alone = {{{kind, 1}}};
        twoThreads = twoThreads && alone.empty();
        const auto& schedule = alone.empty() ? SCHEDULES[twoThreads ? 1 : 0] : alone;
        size_t searches = 0;
        for (const auto& turns : schedule) searches += turns.size();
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
                    RunTurns(level, schedule[1], twoThreads, control, budget,
                             &outcomes[schedule[0].size()], nullptr);
                });
            RunTurns(level, schedule[0], twoThreads, control, budget, outcomes.data(), report);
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
