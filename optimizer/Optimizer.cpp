#include "optimizer/Optimizer.h"

#include "optimizer/WindowWalk.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "framework/Language.h"
#include "framework/Progress.h"
#include "framework/Services.h"
#include "optimizer/Vicinity.h"
#include "solver4/Method4.h"
#include "solver4/ResultCodes.h"
#include "solver4/SolverState.h"

namespace hm {

WindowSpan WindowEnd(const BoardArray& answer, int begin, int limit, BoxLabels& boxLabel) {
    // Label the boxes of the window's first state as not yet pushed.
    const GBoard& first = answer.GetAt(begin);
    for (int y = 0; y < BoardHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x)
            boxLabel[y][x] = (first.cells[y][x] & CELL_BOX) != 0 ? -1 : 0;

    // Follow the pushes until a box beyond the limit would move.
    int counter = 0;
    const int last = answer.GetSize() - 1;
    for (int a = begin + 1;; ++a) {
        MovedBox moved = FindMovedBox(answer.GetAt(a - 1), answer.GetAt(a));
        int16_t& from = boxLabel[moved.sy][moved.sx];
        if (from == -1) {
            ++counter;
            if (counter > limit) return {a - 1, limit};
            from = static_cast<int16_t>(counter);
        }
        boxLabel[moved.ty][moved.tx] = from;
        if (moved.ty != moved.sy || moved.tx != moved.sx) from = 0;
        if (a == last) return {a, counter};
    }
}

Square ManAfterPush(const GBoard& prev, const GBoard& cur) {
    MovedBox moved = FindMovedBox(prev, cur);
    if (moved.sx == moved.tx) return {moved.tx, moved.sy < moved.ty ? moved.ty - 1 : moved.ty + 1};
    if (moved.sx < moved.tx) return {moved.tx - 1, moved.ty};
    return {moved.tx + 1, moved.ty};
}

namespace {

// Walking steps from one square to another on a board (walls and boxes block), or -1.
int WalkDistance(const GBoard& board, Square from, Square to) {
    if (from.x == to.x && from.y == to.y) return 0;
    static int16_t dist[MAX_SIZE][MAX_SIZE];
    int16_t queue[MAX_SQUARES];
    for (int y = 0; y < BoardHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x) dist[y][x] = -1;
    int head = 0, tail = 0;
    dist[from.y][from.x] = 0;
    queue[tail++] = static_cast<int16_t>(from.y * MAX_SIZE + from.x);
    static constexpr int DX[4] = {-1, 0, 1, 0};
    static constexpr int DY[4] = {0, 1, 0, -1};
    while (head < tail) {
        int x = queue[head] % MAX_SIZE, y = queue[head] / MAX_SIZE;
        ++head;
        for (int d = 0; d < 4; ++d) {
            int nx = x + DX[d], ny = y + DY[d];
            if (!IsInsideLevel(nx, ny) || dist[ny][nx] >= 0) continue;
            if (BlocksWalking(board.cells[ny][nx])) continue;
            dist[ny][nx] = static_cast<int16_t>(dist[y][x] + 1);
            if (nx == to.x && ny == to.y) return dist[ny][nx];
            queue[tail++] = static_cast<int16_t>(ny * MAX_SIZE + nx);
        }
    }
    return -1;
}

}  // namespace

void CountPush(const GBoard& prev, const GBoard& cur, Square& man, StretchCounts& counts) {
    MovedBox moved = FindMovedBox(prev, cur);
    int length = std::abs(moved.tx - moved.sx) + std::abs(moved.ty - moved.sy);
    int dx = (moved.tx > moved.sx) - (moved.tx < moved.sx);
    int dy = (moved.ty > moved.sy) - (moved.ty < moved.sy);
    int walk = WalkDistance(prev, man, {moved.sx - dx, moved.sy - dy});
    counts.moves += (walk < 0 ? 0 : walk) + length;
    counts.pushes += length;
    man = {moved.tx - dx, moved.ty - dy};
}

StretchCounts CountStretch(const BoardArray& answer, int from, int to, int manX, int manY) {
    StretchCounts counts;
    Square man{manX, manY};
    for (int a = from + 1; a <= to; ++a)
        CountPush(answer.GetAt(a - 1), answer.GetAt(a), man, counts);
    return counts;
}

namespace {

using Solve = int (*)(const GBoard&, BoardArray&);

Solve SolverForMode(int mode) {
    switch (mode) {
        case OPTIMIZE_PUSH_MOVE:
            return SolveBestPushBestMove;
        case OPTIMIZE_MOVE_PUSH:
            return SolveBestMoveBestPush;
        default:
            return SolveBestPush;
    }
}

}  // namespace

bool NoWorse(int mode, const StretchCounts& now, const StretchCounts& before) {
    if (mode == OPTIMIZE_MOVE_PUSH) {
        if (now.moves != before.moves) return now.moves < before.moves;
        return now.pushes <= before.pushes;
    }
    if (now.pushes != before.pushes) return now.pushes < before.pushes;
    return now.moves <= before.moves;
}

OptimizerProgress::OptimizerProgress() {
    Framework().OpenProgress(Pick("Optimizing...", "优化中..."));
}

OptimizerProgress::~OptimizerProgress() {
    Framework().CloseProgress();
}

SavedStateLimit::SavedStateLimit(int limit) {
    Settings().maxStates = limit;
}

uint64_t WindowKey(const GBoard& small, Square finish) {
    // FNV-1a over the level area, the man's square and the required final square.
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](int value) {
        hash ^= static_cast<uint64_t>(static_cast<uint32_t>(value));
        hash *= 1099511628211ull;
    };
    for (int y = 0; y < BoardHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x) mix(small.cells[y][x]);
    mix(small.manX);
    mix(small.manY);
    mix(finish.x);
    mix(finish.y);
    return hash;
}

bool WindowMemo::ShouldSearch(uint64_t key, int limit) const {
    auto found = tried_.find(key);
    return found == tried_.end() || found->second < limit;
}

void WindowMemo::Record(uint64_t key, int limit, bool unfinished) {
    tried_[key] = unfinished ? limit : std::numeric_limits<int>::max();
}

WindowWalk RunWindows(const OptimizeRequest& request, BoardArray& working, WindowMemo* memo) {
    WindowWalk walk;
    int begin = request.beginStep < 0 ? 0 : request.beginStep;
    int lastEnd = -1;
    int resumeBound = -1;
    bool reachedEnd = false;
    static BoxLabels boxLabel;
    const Solve solve = SolverForMode(request.mode);

    // Window after window.
    for (;;) {
        // The window, skipped when it lies inside a stretch just solved.
        int end = WindowEnd(working, begin, request.numBoxes, boxLabel).end;
        if (end > lastEnd) {
            // A window that reaches the answer's last state is the last window.
            if (end == working.GetSize() - 1) reachedEnd = true;

            // Start and target, the man's start and final squares.
            GBoard small;
            small.CopyFrom(working.GetAt(begin));
            GBoard target;
            target.CopyFrom(working.GetAt(end));
            Square start = begin == 0 ? Square{request.manX, request.manY}
                                      : ManAfterPush(working.GetAt(begin - 1), small);
            Square finish;
            if (!reachedEnd) finish = ManAfterPush(working.GetAt(end - 1), target);

            // The small level has goals exactly under the target's boxes; in
            // Quicker mode the boxes the window never pushes become walls.
            for (int y = 0; y < BoardHeight; ++y)
                for (int x = 0; x < BoardWidth; ++x) {
                    uint8_t& cell = small.cells[y][x];
                    if (x == start.x && y == start.y)
                        cell |= CELL_MAN;
                    else
                        cell &= static_cast<uint8_t>(~CELL_MAN);
                    if ((target.cells[y][x] & CELL_BOX) == 0)
                        cell &= static_cast<uint8_t>(~CELL_GOAL);
                    else if (request.full || boxLabel[y][x] != -1)
                        cell |= CELL_GOAL;
                    else
                        cell = CELL_WALL;
                }
            small.manX = start.x;
            small.manY = start.y;

            // A window searched before in this run with the same small level, final man
            // square and state limit would give the same result: it is passed over.
            const uint64_t key = memo != nullptr ? WindowKey(small, finish) : 0;
            const int states = Settings().maxStates;
            if (memo != nullptr && !memo->ShouldSearch(key, states)) {
                resumeBound = end;
                if (reachedEnd) break;
            } else {
                // The required final man square, none for the last window.
                Settings().endManCol = reachedEnd ? -1 : finish.x;
                Settings().endManRow = reachedEnd ? -1 : finish.y;

                // The window's progress line.
                ProgressAddLine(
                    Format(Pick("\nOptimizing %d-%d of %d.", "\n优化进度: %d-%d 共 %d。"), begin,
                           end, working.GetSize()));

                // Solve the small level apart from the working answer.
                BoardArray solution;
                int result = solve(small, solution);

                // A cancel stops before the result is used; earlier windows stay.
                ++walk.searched;
                if (result == RESULT_INTERRUPTED) {
                    walk.stopped = true;
                    break;
                }
                ProgressPump();
                if (ProgressCancelRequested()) {
                    walk.stopped = true;
                    break;
                }
                bool replaced = false;
                if (result == RESULT_LIMIT_REACHED) {
                    ++walk.unfinished;
                    ProgressAddLine(
                        Pick("This step of optimization is not finished.", "此段优化没有完成。"));
                } else if (result == RESULT_OK) {
                    if (!request.full)
                        for (int i = 0; i < solution.GetSize(); ++i)
                            for (int y = 0; y < BoardHeight; ++y)
                                for (int x = 0; x < BoardWidth; ++x)
                                    if (boxLabel[y][x] == -1)
                                        solution.GetAt(i).cells[y][x] = CELL_BOX;
                    // The man may finish the window on another side of its last box (the
                    // push-optimal search only asks that he can walk to the old square), so
                    // the walk to the push after the window counts too.
                    StretchCounts now;
                    Square man = start;
                    for (int i = 1; i < solution.GetSize(); ++i)
                        CountPush(solution.GetAt(i - 1), solution.GetAt(i), man, now);
                    int following = end < working.GetSize() - 1 ? end + 1 : end;
                    if (following != end)
                        CountPush(working.GetAt(end), working.GetAt(following), man, now);
                    StretchCounts before =
                        CountStretch(working, begin, following, start.x, start.y);
                    if (NoWorse(request.mode, now, before)) {
                        BoardArray spliced;
                        spliced.SetSize(working.GetSize() - (end - begin + 1) + solution.GetSize());
                        int out = 0;
                        for (int i = 0; i < begin; ++i) spliced.SetAt(out++, working.GetAt(i));
                        for (int i = 0; i < solution.GetSize(); ++i)
                            spliced.SetAt(out++, solution.GetAt(i));
                        for (int i = end + 1; i < working.GetSize(); ++i)
                            spliced.SetAt(out++, working.GetAt(i));
                        working.Copy(spliced);
                        lastEnd = resumeBound = begin + solution.GetSize() - 1;
                        replaced = true;
                    }
                }
                if (memo != nullptr) memo->Record(key, states, result == RESULT_LIMIT_REACHED);
                if (!replaced) resumeBound = end;
                if (reachedEnd) break;
            }
        }

        // The next window starts after the first box's run of pushes, or at
        // the resume bound when that is earlier.
        int e1 = WindowEnd(working, begin, 1, boxLabel).end;
        begin = e1 <= resumeBound ? e1 : resumeBound;
    }
    return walk;
}

DeadlineProgress::DeadlineProgress(double seconds)
    : outer_(CurrentProgress()),
      start_(Framework().GetTickCount()),
      budget_(seconds <= 0     ? 0
              : seconds >= 4e6 ? 4000000000u
                               : std::max(1u, static_cast<uint32_t>(seconds * 1000))) {
    SetCurrentProgress(this);
}

DeadlineProgress::~DeadlineProgress() {
    SetCurrentProgress(outer_);
}

void DeadlineProgress::AddLine(const std::string& line) {
    if (outer_ != nullptr) outer_->AddLine(line);
}

void DeadlineProgress::PumpMessages() {
    if (outer_ != nullptr) outer_->PumpMessages();
}

void DeadlineProgress::ReportWork(int64_t states, int64_t bytesInUse, int64_t bytesAllowed) {
    if (outer_ != nullptr) outer_->ReportWork(states, bytesInUse, bytesAllowed);
}

uint32_t DeadlineProgress::ElapsedMs() const {
    // The tick counter wraps: the elapsed time is the unsigned difference.
    return Framework().GetTickCount() - start_;
}

bool DeadlineProgress::ReadAndClearCancel() {
    if (outer_ != nullptr && outer_->ReadAndClearCancel()) cancelled_ = true;
    if (budget_ != 0 && ElapsedMs() >= budget_) cancelled_ = true;
    return cancelled_;
}

int BoxesOnBoard(const GBoard& board) {
    int boxes = 0;
    for (int y = 0; y < BoardHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x) boxes += (board.cells[y][x] & CELL_BOX) != 0;
    return boxes;
}

StretchCounts CountAnswer(const OptimizeRequest& request, const BoardArray& answer) {
    return CountStretch(answer, 0, answer.GetSize() - 1, request.manX, request.manY);
}

void RestoreGoals(BoardArray& working, const GBoard& goals) {
    for (int i = 0; i < working.GetSize(); ++i) {
        GBoard& board = working.GetAt(i);
        for (int y = 0; y < BoardHeight; ++y)
            for (int x = 0; x < BoardWidth; ++x)
                board.cells[y][x] = static_cast<uint8_t>((board.cells[y][x] & ~CELL_GOAL) |
                                                         (goals.cells[y][x] & CELL_GOAL));
    }
}

void OptimizeAnswer(const OptimizeRequest& request, const BoardArray& source, BoardArray& working) {
    if (request.thorough) {
        OptimizeThoroughly(request, source, working);
        return;
    }

    // The working answer starts as a copy of the source.
    working.Copy(source);
    const int states = working.GetSize();

    // Nothing to optimize. Fewer than one box per window would never advance.
    int begin = request.beginStep < 0 ? 0 : request.beginStep;
    if (states <= 1 || begin >= states - 1 || request.numBoxes < 1) return;

    // The state limit of every window, and the progress window. The limit and the
    // windows' required final man squares are the run's own: the settings are restored
    // when it ends.
    SavedStateLimit limit(request.maxNodes > 0 ? request.maxNodes : 0x7F000000);
    OptimizerProgress progress;
    DeadlineProgress deadline(request.timeLimit);

    // The level's real goals, kept for the end; window after window, or the vicinity
    // search alone when its spread is given.
    GBoard goals;
    goals.CopyFrom(working.GetAt(0));
    if (!request.vicinity.empty())
        RunVicinity(request, working, 0);
    else
        RunWindows(request, working, nullptr);

    // Every state gets the level's real goals back.
    RestoreGoals(working, goals);
}

}  // namespace hm
