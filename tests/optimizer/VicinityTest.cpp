#include <gtest/gtest.h>

#include "tests/optimizer/OptimizerFixture.h"

#include <fstream>
#include <map>
#include <queue>
#include <sstream>
#include <tuple>

#include "board/Xsb.h"
#include "document/Lurd.h"
#include "framework/Headless.h"
#include "optimizer/Optimizer.h"
#include "optimizer/Vicinity.h"
#include "optimizer/WindowWalk.h"
#include "solver4/Method4.h"
#include "solver4/ResultCodes.h"
#include "solver4/SearchCore.h"
#include "solver4/SolverState.h"

namespace hm {
namespace {

class VicinityTest : public test::OptimizerFixture {};
using test::TWO_ROWS;

// The mode's measure: moves first in the move mode, else pushes first.
std::pair<int, int> Measure(int mode, const LurdText& text) {
    if (mode == OPTIMIZE_MOVE_PUSH) return {text.moves, text.pushes};
    return {text.pushes, text.moves};
}

// The cheapest answer's measure by brute force: Dijkstra over every position (the boxes
// and the man's square), one step of the man at a time.
std::pair<int, int> BruteForceOptimum(const GBoard& start, int mode) {
    using Cost = std::pair<int, int>;
    struct Entry {
        Cost cost;
        std::string position;  // the level's cells (wall, box, goal), then the man
        bool operator>(const Entry& other) const { return cost > other.cost; }
    };
    auto encode = [](const GBoard& board, int manX, int manY) {
        std::string text;
        for (int y = 0; y < BoardHeight; ++y)
            for (int x = 0; x < BoardWidth; ++x)
                text += static_cast<char>(board.At(x, y) & (CELL_WALL | CELL_BOX | CELL_GOAL));
        text += static_cast<char>(manX);
        text += static_cast<char>(manY);
        return text;
    };
    std::map<std::string, Cost> best;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const std::string first = encode(start, start.manX, start.manY);
    best[first] = {0, 0};
    open.push({{0, 0}, first});
    const int DX[4] = {-1, 0, 1, 0}, DY[4] = {0, 1, 0, -1};
    while (!open.empty()) {
        const Entry top = open.top();
        open.pop();
        if (best[top.position] < top.cost) continue;
        const std::string& p = top.position;
        auto cell = [&](int x, int y) { return static_cast<uint8_t>(p[y * BoardWidth + x]); };
        bool solved = true;
        for (char c : p.substr(0, p.size() - 2))
            if ((c & CELL_BOX) != 0 && (c & CELL_GOAL) == 0) solved = false;
        if (solved) return top.cost;
        const int mx = p[p.size() - 2], my = p[p.size() - 1];
        for (int d = 0; d < 4; ++d) {
            const int nx = mx + DX[d], ny = my + DY[d];
            if (!IsInsideLevel(nx, ny) || cell(nx, ny) & CELL_WALL) continue;
            std::string next = p;
            int pushes = 0;
            if (cell(nx, ny) & CELL_BOX) {
                const int bx = nx + DX[d], by = ny + DY[d];
                if (!IsInsideLevel(bx, by) || (cell(bx, by) & (CELL_WALL | CELL_BOX)) != 0)
                    continue;
                next[ny * BoardWidth + nx] = static_cast<char>(cell(nx, ny) & ~CELL_BOX);
                next[by * BoardWidth + bx] = static_cast<char>(cell(bx, by) | CELL_BOX);
                pushes = 1;
            }
            next[next.size() - 2] = static_cast<char>(nx);
            next[next.size() - 1] = static_cast<char>(ny);
            Cost cost = mode == OPTIMIZE_MOVE_PUSH
                            ? Cost{top.cost.first + 1, top.cost.second + pushes}
                            : Cost{top.cost.first + pushes, top.cost.second + 1};
            auto found = best.find(next);
            if (found != best.end() && found->second <= cost) continue;
            best[next] = cost;
            open.push({cost, next});
        }
    }
    return {-1, -1};
}

// Single window passes of one box, repeated until they change nothing.
BoardArray WindowFixpoint(const GBoard& start, const BoardArray& answer, int mode) {
    BoardArray current;
    current.Copy(answer);
    for (;;) {
        OptimizeRequest request{0, start.manX, start.manY, mode, 1, false, 0};
        BoardArray next;
        OptimizeAnswer(request, current, next);
        if (BuildLurd(next, start.manX, start.manY).text ==
            BuildLurd(current, start.manX, start.manY).text)
            return current;
        current.Copy(next);
    }
}

// On levels small enough for the widening spreads to reach every position, the vicinity
// search ends at the optimum of a brute-force search, in every mode, also from answers
// that passes of one-box windows no longer improve.
TEST_F(VicinityTest, SmallLevelsReachTheBruteForceOptimum) {
    // A level text with its answer, or a collection level with its known solution.
    struct Case {
        std::string name;
        const char* xsb;
        std::string lurd;
        int level;
    };
    const std::vector<Case> cases = {
        {"two rows, detours", TWO_ROWS, "rRdrruLdlluRRRdllldRurrdLulldRRR", 0},
        {"two rows, lower box first the long way", TWO_ROWS, "ddrRRRlllluurRRR", 0},
        {"microban1-001", nullptr, "", 1},
        {"microban1-002", nullptr, "", 2},
    };
    bool windowsStuck = false;
    for (const Case& c : cases) {
        // Read here: a level sets the level size of the boards that follow.
        std::string lurd = c.lurd;
        const GBoard start = c.xsb != nullptr ? Level(c.xsb) : CollectionLevel(c.level, lurd);
        for (int mode : {OPTIMIZE_PUSH, OPTIMIZE_PUSH_MOVE, OPTIMIZE_MOVE_PUSH}) {
            const BoardArray answer = WindowFixpoint(start, Replay(start, lurd), mode);
            const std::pair<int, int> optimum = BruteForceOptimum(start, mode);
            const LurdText before = CheckedResult(start, answer);
            windowsStuck |= Measure(mode, before) > optimum;

            OptimizeRequest request{0, start.manX, start.manY, mode, 4, false, 0};
            BoardArray working;
            working.Copy(answer);
            OptimizerProgress progress;
            const VicinityRun run = RunVicinity(request, working, 0);
            EXPECT_EQ(run.code, RESULT_OK);
            EXPECT_EQ(Measure(mode, CheckedResult(start, working)), optimum)
                << c.name << " mode " << mode;
        }
    }
    EXPECT_TRUE(windowsStuck);
}

// Every spread, wide or narrow, gives a solved answer no longer than the one it was given.
TEST_F(VicinityTest, NeverLongerThanTheInput) {
    std::string lurd;
    const GBoard start = CollectionLevel(3, lurd);
    BoardArray plain;
    ASSERT_EQ(SolveMethod4(start, plain), 0);
    for (const BoardArray& answer : {Replay(start, lurd), plain})
        for (const std::vector<int>& spread :
             std::vector<std::vector<int>>{{1}, {4}, {12, 4}, {2, 2, 2}, {6, 3, 2, 2}})
            for (int mode : {OPTIMIZE_PUSH, OPTIMIZE_PUSH_MOVE, OPTIMIZE_MOVE_PUSH}) {
                const LurdText before = CheckedResult(start, answer);
                OptimizeRequest request{0, start.manX, start.manY, mode, 4, false, 0};
                request.vicinity = spread;
                BoardArray working;
                OptimizeAnswer(request, answer, working);
                EXPECT_LE(Measure(mode, CheckedResult(start, working)), Measure(mode, before))
                    << spread.size() << " mode " << mode;
            }
}

// From a begin step on: the states before it stay as they were, the rest gets shorter.
TEST_F(VicinityTest, BeginStepKeepsTheStatesBeforeIt) {
    const GBoard start = Level(TWO_ROWS);
    const BoardArray answer = Replay(start, "rRdrruLdlluRRRdllldRurrdLulldRRR");
    for (int begin : {0, 2, 5}) {
        OptimizeRequest request{begin, start.manX, start.manY, OPTIMIZE_MOVE_PUSH, 4, false, 0};
        request.vicinity = {12, 6};
        BoardArray working;
        OptimizeAnswer(request, answer, working);
        for (int i = 0; i <= begin; ++i) EXPECT_TRUE(working.GetAt(i).Equals(answer.GetAt(i)));
        EXPECT_LT(CheckedResult(start, working).moves, CheckedResult(start, answer).moves) << begin;
    }
}

// A stop between passes returns the answer the finished passes left: Cancel pressed as
// the second pass begins, or the time limit passed by then (a second per pump against a
// limit of one and a half).
TEST_F(VicinityTest, StopKeepsTheBestSoFar) {
    const GBoard start = Level(TWO_ROWS);
    const BoardArray answer = Replay(start, "rRdrruLdlluRRRdllldRurrdLulldRRR");
    OptimizeRequest request{0, start.manX, start.manY, OPTIMIZE_MOVE_PUSH, 4, false, 0};

    // The first pass of the narrowest spread alone.
    BoardArray firstPass;
    firstPass.Copy(answer);
    ASSERT_TRUE(SearchVicinity(request, VicinitySchedule().front(), firstPass).gained);

    // The run, stopped as the second pass begins.
    OptimizerProgress progress;
    for (bool byTime : {false, true}) {
        fw.progress.pumps = 0;
        fw.progress.cancelOnPump = nullptr;
        fw.tickSource = nullptr;
        if (byTime)
            fw.tickSource = [this] { return 1000u * static_cast<uint32_t>(fw.progress.pumps); };
        else
            fw.progress.cancelOnPump = [](int pumps) { return pumps >= 2; };
        DeadlineProgress deadline(byTime ? 1.5 : 0);
        BoardArray working;
        working.Copy(answer);
        const VicinityRun run = RunVicinity(request, working, 0);
        EXPECT_EQ(run.code, RESULT_INTERRUPTED) << byTime;
        EXPECT_EQ(fw.progress.pumps, 2) << byTime;
        EXPECT_EQ(CheckedResult(start, working).text, CheckedResult(start, firstPass).text)
            << byTime;
    }
}

// Past the memory budget the search gives the out-of-memory result wherever it fails,
// gives back every counted byte and leaves the answer as it was.
TEST_F(VicinityTest, MemoryBudgetGivesOutOfMemoryAndKeepsTheAnswer) {
    std::string lurd;
    const GBoard start = CollectionLevel(3, lurd);
    const BoardArray answer = Replay(start, lurd);
    const LurdText before = CheckedResult(start, answer);
    const int64_t used = MemoryBudget::Instance().Used();
    int outOfMemory = 0;
    for (int64_t limit : {1, 1024, 4096, 8192, 16384, 65536, 262144, 1048576}) {
        MemoryBudget::Instance().SetLimit(used + limit);
        OptimizeRequest request{0, start.manX, start.manY, OPTIMIZE_MOVE_PUSH, 4, false, 0};
        BoardArray working;
        working.Copy(answer);
        const VicinityPass pass = SearchVicinity(request, VicinitySpread{{40, 20, 8}}, working);
        MemoryBudget::Instance().SetLimit(0);  // the replay below counts against it too
        EXPECT_EQ(MemoryBudget::Instance().Used(), used) << limit;
        if (pass.code == RESULT_OUT_OF_MEMORY) {
            ++outOfMemory;
            EXPECT_EQ(CheckedResult(start, working).text, before.text) << limit;
        } else {
            EXPECT_EQ(pass.code, RESULT_OK) << limit;
        }
    }
    EXPECT_GE(outOfMemory, 3);
}

}  // namespace
}  // namespace hm
