#pragma once
// The strong solver: an any-solution search built for large, hard levels (many boxes,
// long answers). It searches push by push with the man's position reduced to his
// reachable area, guided by the least total distance of an assignment of boxes to
// goals, and prunes positions that can no longer be solved (dead squares, frozen boxes,
// boxes without goals of their own) and pushes that only postpone the one corral that
// must be opened first. Beside it a backward search pulls the boxes from the packed
// goals towards their start squares; the two take turns and meet where one reaches a
// position the other has stored.
//
// Everything one run needs belongs to the solver object: two objects may solve at the
// same time in two threads. With `threads` set to 2 a second thread runs another such
// pair, differently guided, and the first answer is taken; with 1 the run is
// deterministic (the same states in the same order every time).

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "board/Board.h"
#include "board/BoardArray.h"

namespace hm {

struct StrongSettings {
    int64_t maxStates = 0;    // states stored, all searches together; 0 = no limit
    int64_t memoryBytes = 0;  // counted search memory; 0 = three quarters of physical memory
    int64_t timeLimitMs = 0;  // wall time; 0 = no limit
    int threads = 1;          // searches run side by side: 1 or 2
    // The square (y * width + x) the man must be able to reach in the solved position,
    // or -1 for anywhere. A wall or a square outside the level means anywhere.
    int endMan = -1;
    // One search alone in one thread, by name (IsStrategy), for measuring it; empty or
    // unknown: the portfolio.
    std::string strategy;
};

struct StrongStats {
    int64_t states = 0;     // states stored, all searches together
    int64_t peakBytes = 0;  // the largest counted memory in use at once
};

class StrongSolver {
public:
    using Progress = std::function<void(const std::string& line)>;

    StrongSettings settings;

    // Progress lines (in the language of the language flag). Called on the thread that
    // runs Solve, never from two threads at once.
    void SetProgress(Progress progress) { progress_ = std::move(progress); }
    // A stop request the caller may set from any thread; the run ends with 12.
    void SetCancelFlag(const std::atomic<bool>* cancel) { cancel_ = cancel; }

    // Solves `level` (editing form; `width` columns by `height` rows, 1 to 60 each).
    // Returns 0 solved (the answer holds one position per push, from the level's start
    // position to the solved one, each in man-region form with the man on the square he
    // pushed from), 10 no solution, 11 state or time limit, 12 stopped, 84 to 87 invalid
    // level (codes and their order as the other solvers give them), -99 memory budget
    // exhausted. On any code but 0 the answer is left as it was.
    int Solve(const GBoard& level, int width, int height, BoardArray& answer);

    const StrongStats& Stats() const { return stats_; }
    // True when `name` names a search StrongSettings::strategy can run alone.
    static bool IsStrategy(const std::string& name);

private:
    Progress progress_;
    const std::atomic<bool>* cancel_ = nullptr;
    StrongStats stats_;
};

}  // namespace hm
