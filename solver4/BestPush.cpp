// The push-optimal searches: breadth first over pushes, one queue, goal states in the
// visited table only.

#include "framework/Language.h"
#include "framework/Progress.h"
#include "solver4/AnswerRebuild.h"
#include "solver4/Deadlock.h"
#include "solver4/Method4.h"
#include "solver4/OptimalCommon.h"
#include "solver4/OptimalSearch.h"
#include "solver4/ResultCodes.h"

namespace hm {

namespace {

// Scratch maps of the searches (the solver is not re-entrant).
uint8_t g_areaReach[SQUARES];  // the man's reach in one goal area
// The free squares of the state being expanded as row masks, following each trial push,
// and the man's reach before and after a push: a row flood per push in place of a
// square-by-square flood.
FreeRows g_freeRows;
ReachRows g_manReach;
ReachRows g_pushReach;
uint8_t g_areaMark[SQUARES];  // goal areas already entered
int16_t g_manDist[SQUARES];   // walking distances in the state being expanded

OptimalStats g_stats;

}  // namespace

const OptimalStats& OptimalSearchStats() {
    return g_stats;
}
void ResetOptimalSearchStats() {
    g_stats = OptimalStats{};
}

StatsRecorder::~StatsRecorder() {
    g_stats.states += count_;
    g_stats.visited += static_cast<int64_t>(visited_.Count());
    g_stats.recordSize = Layout().recordSize;
    const size_t bytes = StatePoolBytes() + visited_.Bytes();
    if (bytes > g_stats.storeBytes) {
        g_stats.storeBytes = bytes;
        g_stats.storeRecords = static_cast<int64_t>(visited_.Count());
    }
}

int RequiredEndSquare() {
    const SolverSettings& settings = Settings();
    const SolverState& st = Solver();
    if (settings.endManCol < 0) return -1;
    if (settings.endManCol >= st.W || settings.endManRow < 0 || settings.endManRow >= st.H)
        return -2;
    return settings.endManCol + st.W * settings.endManRow;
}

bool PushIsDeadlock(int p, int t, SearchState* state, const FreeRows& free, ReachRows& reach,
                    bool flooded, StateTable& cache) {
    const SolverState& st = Solver();
    if (VolumeTest(t, true)) return true;
    if (Settings().useFreezeTest != 0 && FreezeTest(p, t)) return true;
    if (Settings().useCorralTest != 0) {
        BoxMove move{};
        move.square = static_cast<int16_t>(t);
        move.state = state;
        if (!flooded) RowFlood(p, free, reach);
        for (int k = 0; k < 4; ++k) move.reach[k] = reach.Reached(t + st.dirStep[k]) ? 1 : 0;
        if (CorralTest(p, move, cache)) return true;
    }
    return false;
}

int EnterExactGoalStates(SearchState* root, StateTable& visited, BoardArray& answer) {
    SolverState& st = Solver();
    const int endSquare = RequiredEndSquare();
    // An already solved start: the man need not push at all. (The goal states below
    // need a box beside the man, which a solved start need not have.)
    bool solved = true;
    for (int i = 0; i < Layout().boxCount; ++i)
        if (st.goalMap[GetBox(root, i)] == 0) solved = false;
    if (solved) {
        RebuildObstacles();
        FloodFill(st.manSquare, g_areaMark, st.obstacleMap);
        if (endSquare == -1 || (endSquare >= 0 && g_areaMark[endSquare] != 0)) {
            SearchState* goal = CopyState(root);
            goal->flags &= ~(FORWARD | OPEN);
            BuildAnswerFromMeeting(root, goal, answer);
            return RESULT_OK;
        }
    }
    // The man's walls-only area, with a box on every goal.
    WallsOnlyObstacles();
    FloodFill(st.manSquare, st.reachMap, st.obstacleMap);
    Layout().emptyReach = st.floodCount;
    for (int q = 0; q < st.N; ++q)
        if (st.goalMap[q] != 0) st.obstacleMap[q] = OBSTACLE_BOX;
    // One goal state per square beside a box where the last push can leave the man.
    for (int s = 0; s < st.N; ++s) {
        if (st.obstacleMap[s] != OBSTACLE_FREE || st.reachMap[s] == 0) continue;
        if (endSquare != -1 && s != endSquare) continue;
        bool besideBox = false;
        for (int d = 0; d < 4; ++d)
            if (st.obstacleMap[s + st.dirStep[d]] == OBSTACLE_BOX) besideBox = true;
        if (!besideBox) continue;
        SearchState* goal = InitRoot(StateFromObstacles(false), s, 0);
        if (visited.InsertOrFind(goal) == root) {
            BuildAnswerFromMeeting(root, goal, answer);
            return RESULT_OK;
        }
    }
    if (visited.Count() <= 1) return RESULT_NO_SOLUTION;
    return -1;
}

int BestPushSearch(BoardArray& answer) {
    SolverState& st = Solver();
    const SolverSettings& settings = Settings();
    // Pool, visited table, corral cache, queue.
    StatePoolScope pool;
    StateTable visited;
    StateTable cache;
    StateQueue queue;
    const int phase = st.phase;
    const int endSquare = RequiredEndSquare();

    // The root. In the goal room the boxes arrive one at a time.
    if (phase == 1)
        WallsOnlyObstacles();
    else
        RebuildObstacles();
    FloodFill(st.manSquare, st.startManReach, st.obstacleMap);
    SearchState* root = InitRoot(StateFromObstacles(false), st.canonMan, FORWARD);
    visited.InsertOrFind(root);
    queue.Append(root);
    int64_t count = 1;
    StatsRecorder recorder(count, visited);

    // Goal states, one per area of the solved position the man can be in.
    WallsOnlyObstacles();
    FloodFill(st.manSquare, st.reachMap, st.obstacleMap);
    Layout().emptyReach = st.floodCount;
    if (phase != 2)
        for (int q = 0; q < st.N; ++q)
            if (st.goalMap[q] != 0) st.obstacleMap[q] = OBSTACLE_BOX;
    for (int q = 0; q < st.N; ++q) g_areaMark[q] = 0;
    for (int s = 0; s < st.N; ++s) {
        if (st.obstacleMap[s] != OBSTACLE_FREE || st.reachMap[s] == 0 || g_areaMark[s] != 0)
            continue;
        if (endSquare != -1 && s != endSquare) continue;
        FloodFill(s, g_areaReach, st.obstacleMap);
        for (int q = 0; q < st.N; ++q) g_areaMark[q] |= g_areaReach[q];
        SearchState* goal = InitRoot(StateFromObstacles(false), st.canonMan, 0);
        if (visited.InsertOrFind(goal) == root) {
            BuildAnswerFromMeeting(root, goal, answer);
            return RESULT_OK;
        }
    }

    // Breadth first over pushes.
    for (;;) {
        // The state limit, then an exhausted queue.
        if (settings.maxStates < count) return RESULT_LIMIT_REACHED;
        if (queue.Empty()) return RESULT_NO_SOLUTION;
        // The next state; the progress step.
        SearchState* s = queue.Take();
        if (ProgressStep(SearchKind::BEST_PUSH, count, s->cost)) return RESULT_INTERRUPTED;
        // Its position and the man's reach.
        LoadState(s);
        g_freeRows.Build(st.obstacleMap);
        RowFlood(s->man, g_freeRows, g_manReach);
        // Every push of every box.
        for (int i = 0; i < Layout().boxCount; ++i) {
            int p = GetBox(s, i);
            bool last = false;
            if (p == 0) {
                if (phase != 1) break;
                // In the goal room the next box enters at the gate.
                p = st.gateSquare;
                st.obstacleMap[p] = OBSTACLE_BOX;
                g_freeRows.Block(p);
                last = true;
            }
            for (int k = 0; k < 4; ++k) {
                const int step = st.dirStep[k];
                const int t = p + step;
                if (!g_manReach.Reached(p - step)) continue;
                if (st.obstacleMap[t] != OBSTACLE_FREE || st.info[t].boxForbidden != 0) continue;
                if (phase == 1 && t == st.gateSquare) continue;
                const bool vanishes = phase == 2 && t == st.gateSquare;
                // Apply the push; the man's reach after it.
                ApplyPush(p, t, g_freeRows, !vanishes);
                RowFlood(p, g_freeRows, g_pushReach);
                // The new state.
                SearchState* m = PushedState(s, p, vanishes ? 0 : t);
                m->man = static_cast<uint16_t>(st.canonMan);
                m->parent = s;
                m->flags = FORWARD;
                m->cost = s->cost + 1;
                HashState(m);
                // A solved position ends the search; a known one is dropped.
                SearchState* found = visited.InsertOrFind(m);
                if (found != m) {
                    if ((found->flags & FORWARD) == 0) {
                        BuildAnswerFromMeeting(m, found, answer);
                        return RESULT_OK;
                    }
                    RecycleState(m);
                } else if (vanishes ||
                           !PushIsDeadlock(p, t, m, g_freeRows, g_pushReach, true, cache)) {
                    // A live state waits in the queue; a dead one stays
                    // visited only.
                    queue.Append(m);
                    ++count;
                }
                // Undo the push.
                UndoPush(p, t, g_freeRows);
            }
            if (last) break;
        }
    }
}

int BestPushBestMoveSearch(BoardArray& answer) {
    SolverState& st = Solver();
    const SolverSettings& settings = Settings();
    // Pool, visited table, corral cache, queue; no meeting yet.
    StatePoolScope pool;
    StateTable visited;
    StateTable cache;
    StateQueue queue;
    SearchState* best = nullptr;
    SearchState* bestGoal = nullptr;

    // The root with the man's exact square.
    RebuildObstacles();
    SearchState* root = InitRoot(StateFromObstacles(false), st.manSquare, FORWARD);
    visited.InsertOrFind(root);
    queue.Append(root);
    int64_t count = 1;
    StatsRecorder recorder(count, visited);

    // Goal states; a solved start; no goal state at all.
    const int entered = EnterExactGoalStates(root, visited, answer);
    if (entered >= 0) return entered;

    // Breadth first over pushes, moves counted.
    for (;;) {
        // The state limit.
        if (settings.maxStates < count) return RESULT_LIMIT_REACHED;
        // The next state, unless the best meeting is proven best.
        if (queue.Empty()) {
            if (best == nullptr) return RESULT_NO_SOLUTION;
            break;
        }
        SearchState* s = queue.Take();
        if (best != nullptr && PushesOf(s) >= PushesOf(best)) break;
        // The progress step.
        if (ProgressStep(SearchKind::BEST_PUSH_BEST_MOVE, count, PushesOf(s)))
            return RESULT_INTERRUPTED;
        // Its position and the man's walking distances, then every push of every box, applied (the
        // man's reach after it only if the corral test needs it) and undone around the body.
        ForEachExactPush(s, g_freeRows, g_manDist, [&](int p, int t, int walk) {
            // The new state; the man stands where the box was.
            SearchState* h = ExactPushedState(s, p, t, walk, FORWARD);
            // A known state may take the shorter walk; a solved one may
            // become the best meeting.
            SearchState* found = visited.InsertOrFind(h);
            if (found != h) {
                if ((found->flags & FORWARD) != 0) {
                    if (PushesOf(found) == PushesOf(h) && h->cost < found->cost) {
                        found->cost = h->cost;
                        found->parent = h->parent;
                    }
                    RecycleState(h);
                } else if (best == nullptr || h->cost < best->cost) {
                    best = h;
                    bestGoal = found;
                } else {
                    RecycleState(h);
                }
            } else if (!PushIsDeadlock(p, t, h, g_freeRows, g_pushReach, false, cache)) {
                // A live state waits in the queue.
                queue.Append(h);
                ++count;
            }
        });
    }
    // The answer through the best meeting.
    BuildAnswerFromMeeting(best, bestGoal, answer);
    return RESULT_OK;
}

int RunBestPush(BoardArray& answer) {
    // Both phases always run: the skip settings belong to the plain search.
    return RunGoalRoomPhases(BestPushSearch, answer, false);
}

}  // namespace hm
