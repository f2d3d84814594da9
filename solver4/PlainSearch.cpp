#include "solver4/PlainSearch.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <functional>

#include "solver4/AnswerRebuild.h"
#include "solver4/Deadlock.h"
#include "solver4/ResultCodes.h"

namespace hm {

namespace {

SearchStats g_lastStats;
SearchStats g_solveStats;

// Scratch of the search, sized by the level limits, reused by every state.
BoxMove g_moves[MOVE_LIST_SIZE];
uint8_t g_localReach[SQUARES];
// The man's flood after each generated move, over the free squares of the obstacleMap
// kept as row masks: ExpandOneBox moves one box at a time and updates them as it goes.
ReachRows g_moveReach;
FreeRows g_freeRows;
// The man's reach in the loaded state.
ReachRows g_stateReach;
// The free squares of the walls-only level of the run (a loaded state adds its boxes).
FreeRows g_wallRows;
// The boxes that stay put during one box expansion, ascending.
int g_others[SQUARES];
uint8_t g_scoreMarks[SQUARES];
uint8_t g_areaDone[SQUARES];
int g_candidates[SQUARES];

int32_t Clamp32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The man's reach beside `square` by direction (left, down, right, up): the bits either
// side in its row and the same bit in the rows above and below. The left bit is read
// by shifting the row up first, so no shift count is ever negative.
void MarkReach(uint8_t* out, const ReachRows& reach, int square) {
    const SolverState& st = Solver();
    const uint64_t* word = reach.word + 1 + st.rowOf[square];
    const int column = st.colOf[square];
    out[DIR_LEFT] = static_cast<uint8_t>(((word[0] << 1) >> column) & 1);
    out[DIR_DOWN] = static_cast<uint8_t>((word[1] >> column) & 1);
    out[DIR_RIGHT] = static_cast<uint8_t>((word[0] >> (column + 1)) & 1);
    out[DIR_UP] = static_cast<uint8_t>((word[-1] >> column) & 1);
}

// The record of the obstacleMap's position with the moving box on d (or gone when d is
// -1): the same boxes StateFromObstacles would list, built from the fixed boxes.
SearchState* StateWithBoxAt(int others, int d) {
    SearchState* t = NewState();
    int count = 0;
    int i = 0;
    for (; i < others && g_others[i] < d; ++i) SetBox(t, count++, g_others[i]);
    if (d > 0) SetBox(t, count++, d);
    for (; i < others; ++i) SetBox(t, count++, g_others[i]);
    for (; count < Layout().boxCount; ++count) SetBox(t, count, 0);
    return t;
}

// The score of a state of the given side in the current phase.
void Score(SearchState* t, bool forward) {
    const int phase = Solver().phase;
    const bool byGate = (phase == 1 && !forward) || (phase == 2 && forward);
    if (byGate)
        GateScore(t, forward);
    else
        ClassScore(t, forward);
}

// Marks `flag` on t and on the earlier positions of the same box move (up to s).
void MarkChain(SearchState* t, const SearchState* s, uint32_t flag) {
    for (SearchState* p = t; p != nullptr && p != s; p = p->parent) p->flags |= flag;
}

}  // namespace

const SearchStats& LastSearchStats() {
    return g_lastStats;
}
const SearchStats& SolveSearchStats() {
    return g_solveStats;
}
void ResetSolveSearchStats() {
    g_solveStats = SearchStats{};
}

void ClassScore(SearchState* t, bool forward) {
    const SolverState& st = Solver();
    const auto& classes = forward ? st.goalClasses : st.boxClasses;
    const auto* weight = forward ? st.goalClassWeight : st.boxClassWeight;
    const int boxCount = Layout().boxCount;
    // Mark the boxes of t (1 = box, 2 = box counted in a full class).
    for (int i = 0; i < boxCount; ++i) {
        int q = GetBox(t, i);
        if (q == 0) break;
        g_scoreMarks[q] = 1;
    }
    // Full classes from the last to the first, up to the first with a hole.
    int64_t score = 0;
    int current = -1;
    int empty = 0;
    for (int i = static_cast<int>(classes.size()) - 1; i >= 0; --i) {
        for (int16_t q : classes[static_cast<size_t>(i)]) {
            if (g_scoreMarks[q] != 0) {
                g_scoreMarks[q] = 2;
                score += weight[q][static_cast<size_t>(i)];
            } else {
                ++empty;
            }
        }
        if (empty > 0) {
            current = i;
            break;
        }
    }
    // Candidates for the holes of the current class.
    if (current >= 0) {
        const auto c = static_cast<size_t>(current);
        int n = 0;
        for (int i = 0; i < boxCount; ++i) {
            int q = GetBox(t, i);
            if (q == 0)
                g_candidates[n++] = weight[st.gateSquare][c];
            else if (g_scoreMarks[q] == 1)
                g_candidates[n++] = weight[q][c];
        }
        // The e best in full, the others a tenth each.
        int full = std::min(empty, n);
        std::nth_element(g_candidates, g_candidates + full, g_candidates + n, std::greater<int>());
        for (int i = 0; i < n; ++i) score += i < full ? g_candidates[i] : g_candidates[i] / 10;
    }
    for (int i = 0; i < boxCount; ++i) {
        int q = GetBox(t, i);
        if (q == 0) break;
        g_scoreMarks[q] = 0;
    }
    t->cost = Clamp32(score);
}

void GateScore(SearchState* t, bool forward) {
    const SolverState& st = Solver();
    int64_t sum = 0;
    int64_t zeros = 0;
    int64_t smallest = INT64_MAX;
    for (int i = 0; i < Layout().boxCount; ++i) {
        int q = GetBox(t, i);
        if (q == 0) {
            ++zeros;
            continue;
        }
        int64_t dist = forward ? st.info[q].distToGate : st.info[q].distFromGate;
        sum += dist;
        smallest = std::min(smallest, dist);
    }
    if (smallest == INT64_MAX) smallest = 0;
    t->cost = Clamp32(-sum + 100 * zeros - 10 * smallest);
}

ExpandResult ExpandOneBox(SearchState* s, const ReachRows& reach, int b, bool forward,
                          BoxMove* moves, StateTable& visited) {
    SolverState& st = Solver();
    const SolverSettings& set = Settings();
    const int* step = st.dirStep;
    uint8_t* obstacles = st.obstacleMap;
    const int phase = st.phase;
    ExpandResult result;

    // Lift the box; entry 0 is where it stands.
    assert(g_freeRows.Matches(obstacles));
    obstacles[b] = OBSTACLE_FREE;
    g_freeRows.Free(b);
    moves[0].square = static_cast<int16_t>(b);
    moves[0].state = s;
    MarkReach(moves[0].reach, reach, b);
    int count = 1;
    int others = 0;
    for (int i = 0; i < Layout().boxCount; ++i) {
        int q = GetBox(s, i);
        if (q == 0) break;
        if (q != b) g_others[others++] = q;
    }

    // Every entry in list order, every side the man can reach.
    for (int e = 0; e < count; ++e) {
        const int from = moves[e].square;
        if (from < 0) continue;
        for (int k = 0; k < 4; ++k) {
            if (moves[e].reach[k] == 0) continue;
            int d = from;
            if (forward) {
                // Push away from the man, sliding on along a tunnel.
                const int pushDir = opposite[k];
                for (;;) {
                    int t = d - step[k];
                    if (obstacles[t] != OBSTACLE_FREE || st.info[t].boxForbidden != 0) break;
                    d = t;
                    if (set.useTunnelMacro == 0 || st.goalMap[d] != 0 ||
                        st.info[d].pushSlide[pushDir] == 0)
                        break;
                }
            } else {
                // Pull towards the man, who steps back each time.
                for (;;) {
                    if (obstacles[d + 2 * step[k]] != OBSTACLE_FREE ||
                        st.info[d + step[k]].boxForbidden != 0)
                        break;
                    d += step[k];
                    if (set.useTunnelMacro == 0 || st.startBoxMap[d] != 0 ||
                        st.info[d].pullSlide[k] == 0)
                        break;
                }
            }
            if (d == st.gateSquare && ((phase == 1 && forward) || (phase == 2 && !forward)))
                continue;
            if (d == from) continue;
            const bool vanishes =
                d == st.gateSquare && ((phase == 1 && !forward) || (phase == 2 && forward));
            if (!vanishes) {
                obstacles[d] = OBSTACLE_BOX;
                if (VolumeTest(d, forward)) {
                    obstacles[d] = OBSTACLE_FREE;
                    continue;
                }
                g_freeRows.Block(d);
            }
            RowFlood(d + step[k], g_freeRows, g_moveReach);
            // The rows are free again at d (the flood was all they served for); the
            // obstacleMap keeps the box there until this move is recorded.
            g_freeRows.Free(d);
            SearchState* t = StateWithBoxAt(others, vanishes ? -1 : d);
            t->man = static_cast<uint16_t>(st.canonMan);
            t->parent = moves[e].state;
            t->flags = (forward ? FORWARD : 0) | OPEN;
            t->cost = 0;
            HashState(t);
            SearchState* present = visited.InsertOrFind(t);
            if (present != t) {
                if (((present->flags ^ t->flags) & FORWARD) != 0) {
                    obstacles[d] = OBSTACLE_FREE;
                    obstacles[b] = OBSTACLE_BOX;
                    g_freeRows.Block(b);
                    result.count = count;
                    result.meetForward = forward ? t : present;
                    result.meetBackward = forward ? present : t;
                    return result;
                }
                RecycleState(t);
            } else if (count < MOVE_LIST_SIZE) {
                BoxMove& m = moves[count++];
                m.square = static_cast<int16_t>(vanishes ? -1 : d);
                m.state = t;
                MarkReach(m.reach, g_moveReach, d);
            } else {
                // Four men's areas per square bound the list; never reached.
                assert(false && "move list overflow");
                visited.RemoveState(t);
                RecycleState(t);
            }
            obstacles[d] = OBSTACLE_FREE;
        }
    }

    // The box back on its square.
    obstacles[b] = OBSTACLE_BOX;
    g_freeRows.Block(b);
    result.count = count;
    return result;
}

namespace {

// The sets of one run; they release their memory on every way out.
struct PlainSets {
    OpenSet open[2];  // [0] backward, [1] forward
    StateTable visited;
    StateTable corralCache;
};

void RecordStats(const PlainSets& sets, int64_t f, int64_t b) {
    g_lastStats.forwardStates = f;
    g_lastStats.backwardStates = b;
    g_lastStats.states = f + b;
    g_lastStats.visited = static_cast<int64_t>(sets.visited.Count());
    g_lastStats.poolBytes = StatePoolBytes();
    g_lastStats.visitedBytes = sets.visited.Bytes();
    g_lastStats.recordSize = Layout().recordSize;
    g_solveStats.forwardStates += f;
    g_solveStats.backwardStates += b;
    g_solveStats.states += f + b;
    g_solveStats.visited += g_lastStats.visited;
    g_solveStats.poolBytes = std::max(g_solveStats.poolBytes, g_lastStats.poolBytes);
    g_solveStats.visitedBytes = std::max(g_solveStats.visitedBytes, g_lastStats.visitedBytes);
    g_solveStats.recordSize = g_lastStats.recordSize;
    g_lastStats.storeBytes = g_lastStats.poolBytes + g_lastStats.visitedBytes;
    g_lastStats.storeRecords = g_lastStats.visited;
    if (g_lastStats.storeBytes > g_solveStats.storeBytes) {
        g_solveStats.storeBytes = g_lastStats.storeBytes;
        g_solveStats.storeRecords = g_lastStats.storeRecords;
    }
}

int RunSearch(PlainSets& sets, BoardArray& answer, int64_t& f, int64_t& b) {
    SolverState& st = Solver();
    const SolverSettings& set = Settings();
    const int phase = st.phase;

    // The root, the start position of the phase.
    if (phase == 1)
        WallsOnlyObstacles();
    else
        RebuildObstacles();
    FloodFill(st.manSquare, st.reachMap, st.obstacleMap);
    SearchState* root = InitRoot(StateFromObstacles(false), st.canonMan, FORWARD | OPEN);
    Score(root, true);
    sets.open[1].InsertOrFind(root);
    sets.visited.InsertOrFind(root);
    f = 1;
    b = 0;

    // The goal states, one per area of the man (or the area of the required
    // final man square).
    WallsOnlyObstacles();
    FloodFill(st.manSquare, st.reachMap, st.obstacleMap);
    Layout().emptyReach = st.floodCount;
    g_wallRows.Build(st.obstacleMap);
    if (phase != 2)
        for (int q = 0; q < st.N; ++q)
            if (st.goalMap[q] != 0) st.obstacleMap[q] = OBSTACLE_BOX;
    // Areas already enumerated; a fresh flood clears its own map, so areas are gathered
    // here.
    uint8_t* areaDone = g_areaDone;
    for (int q = 0; q < st.N; ++q) areaDone[q] = 0;
    const int endSquare = set.endManCol < 0 ? -1 : set.endManCol + st.W * set.endManRow;
    for (int q = 0; q < st.N; ++q) {
        if (st.obstacleMap[q] != OBSTACLE_FREE || st.reachMap[q] == 0 || areaDone[q] != 0) continue;
        if (endSquare >= 0 && q != endSquare) continue;
        FloodFill(q, g_localReach, st.obstacleMap);
        for (int p = 0; p < st.N; ++p) areaDone[p] |= g_localReach[p];
        SearchState* goal = InitRoot(StateFromObstacles(false), st.canonMan, OPEN);
        Score(goal, false);
        SearchState* present = sets.visited.InsertOrFind(goal);
        if (present != goal) {
            if ((present->flags & FORWARD) != 0) {
                BuildAnswerFromMeeting(present, goal, answer);
                return RESULT_OK;
            }
            RecycleState(goal);
            continue;
        }
        sets.open[0].InsertOrFind(goal);
        ++b;
    }

    // Main loop. The obstacleMap goes from one loaded state to the next by
    // taking the previous state's boxes off (and the box put on the gate): the tests
    // leave the map as they found it, and this costs a few squares where a full load
    // rewrites every square of the level.
    WallsOnlyObstacles();
    const SearchState* loaded = nullptr;
    bool gateLoaded = false;
    for (;;) {
        // The state limit.
        if (static_cast<int64_t>(set.maxStates) < f + b) return RESULT_LIMIT_REACHED;
        // The side.
        bool forward;
        if (set.sideMode == 0)
            forward = f <= b;
        else
            forward = set.sideMode == 1;
        OpenSet& open = sets.open[forward ? 1 : 0];
        // Its best state.
        if (open.Count() == 0) return RESULT_NO_SOLUTION;
        // Progress, stop request.
        if (ProgressStep(SearchKind::PLAIN, f + b, 0)) return RESULT_INTERRUPTED;
        // Take it out and load it.
        SearchState* s = open.TakeLargest();
        s->flags &= ~OPEN;
        const int boxCount = Layout().boxCount;
        for (int k = 0; loaded != nullptr && k < boxCount; ++k) {
            const int q = GetBox(loaded, k);
            if (q == 0) break;
            st.obstacleMap[q] = OBSTACLE_FREE;
        }
        if (gateLoaded) st.obstacleMap[st.gateSquare] = OBSTACLE_FREE;
        g_freeRows = g_wallRows;
        for (int k = 0; k < boxCount; ++k) {
            const int q = GetBox(s, k);
            if (q == 0) break;
            st.obstacleMap[q] = OBSTACLE_BOX;
            g_freeRows.Block(q);
        }
        loaded = s;
        gateLoaded = false;
        RowFlood(s->man, g_freeRows, g_stateReach);
        // Every box of s.
        for (int k = 0; k < boxCount; ++k) {
            // The box, or a new box at the gate.
            int box = GetBox(s, k);
            bool last = false;
            if (box == 0) {
                if ((phase == 2 && forward) || (phase == 1 && !forward) || phase == 0) break;
                box = st.gateSquare;
                st.obstacleMap[box] = OBSTACLE_BOX;
                g_freeRows.Block(box);
                gateLoaded = true;
                last = true;
            }
            // Every position of this box.
            ExpandResult expanded =
                ExpandOneBox(s, g_stateReach, box, forward, g_moves, sets.visited);
            if (expanded.meetForward != nullptr) {
                BuildAnswerFromMeeting(expanded.meetForward, expanded.meetBackward, answer);
                return RESULT_OK;
            }
            // Deadlock tests (forward side), score, open.
            for (int e = expanded.count - 1; e >= 1; --e) {
                BoxMove& m = g_moves[e];
                SearchState* t = m.state;
                if (forward && set.useFreezeTest != 0 && (t->flags & FREEZE_CHECKED) == 0) {
                    if (m.square != box && m.square != -1 && FreezeTest(box, m.square)) {
                        t->flags &= ~OPEN;
                        continue;
                    }
                    MarkChain(t, s, FREEZE_CHECKED);
                }
                if (forward && set.useCorralTest != 0 && (t->flags & CORRAL_CHECKED) == 0) {
                    if (CorralTest(box, m, sets.corralCache)) {
                        t->flags &= ~OPEN;
                        continue;
                    }
                    MarkChain(t, s, CORRAL_CHECKED);
                }
                Score(t, forward);
                open.InsertOrFind(t);
                if (forward)
                    ++f;
                else
                    ++b;
            }
            if (last) break;
        }
    }
}

}  // namespace

int PlainSearch(BoardArray& answer) {
    // Pool and sets; both are released on every way out.
    StatePoolScope pool;
    PlainSets sets;
    int64_t f = 0;
    int64_t b = 0;
    g_lastStats = SearchStats{};
    try {
        int result = RunSearch(sets, answer, f, b);
        RecordStats(sets, f, b);
        return result;
    } catch (...) {
        RecordStats(sets, f, b);
        throw;
    }
}

}  // namespace hm
