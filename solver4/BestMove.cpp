// The move-optimal search: uniform cost over moves (walking steps and pushes) with the
// man's exact square; among the solutions with the fewest moves, the fewest pushes.

#include "solver4/AnswerRebuild.h"
#include "solver4/OptimalCommon.h"
#include "solver4/OptimalSearch.h"
#include "solver4/ResultCodes.h"

namespace hm {

namespace {

// The free squares of the state being expanded as row masks, following each trial push,
// and the man's reach after a push (for the deadlock tests).
FreeRows g_freeRows;
ReachRows g_pushReach;
int16_t g_manDist[SQUARES];  // walking distances in the state being expanded

// Lexicographic (moves, pushes).
bool Better(const SearchState* a, const SearchState* b) {
    return a->cost < b->cost || (a->cost == b->cost && PushesOf(a) < PushesOf(b));
}

}  // namespace

int BestMoveSearch(BoardArray& answer) {
    SolverState& st = Solver();
    const SolverSettings& settings = Settings();
    // Pool, open set, visited table, corral cache; no meeting yet.
    StatePoolScope pool;
    OpenSet open;
    StateTable visited;
    StateTable cache;
    SearchState* best = nullptr;
    SearchState* bestGoal = nullptr;

    // The root with the man's exact square.
    RebuildObstacles();
    SearchState* root = InitRoot(StateFromObstacles(false), st.manSquare, FORWARD | OPEN);
    open.InsertOrFind(root);
    visited.InsertOrFind(root);
    int64_t count = 1;
    StatsRecorder recorder(count, visited);

    // Goal states; a solved start; no goal state at all.
    const int entered = EnterExactGoalStates(root, visited, answer);
    if (entered >= 0) return entered;

    // The cheapest open state first.
    for (;;) {
        // The state limit.
        if (settings.maxStates < count) return RESULT_LIMIT_REACHED;
        // The cheapest state, unless the best meeting is proven best.
        SearchState* s = open.Smallest();
        if (s == nullptr) {
            if (best == nullptr) return RESULT_NO_SOLUTION;
            break;
        }
        if (best != nullptr && s->cost >= best->cost) break;
        // The progress step.
        if (ProgressStep(SearchKind::BEST_MOVE, count, s->cost)) return RESULT_INTERRUPTED;
        // The state is expanded now; its moves are final.
        open.RemoveState(s);
        s->flags &= ~OPEN;
        // Its position and the man's walking distances, then every push of every box, applied (the
        // man's reach after it only if the corral test needs it) and undone around the body.
        ForEachExactPush(s, g_freeRows, g_manDist, [&](int p, int t, int walk) {
            // The new state; the man stands where the box was.
            SearchState* g = ExactPushedState(s, p, t, walk, FORWARD | OPEN);
            // A solved position may become the best meeting; a known open
            // state takes a cheaper path (out of the open set before its cost changes,
            // back in after).
            SearchState* found = visited.InsertOrFind(g);
            if (found != g) {
                if ((found->flags & FORWARD) == 0) {
                    if (best == nullptr || Better(g, best)) {
                        best = g;
                        bestGoal = found;
                    } else {
                        RecycleState(g);
                    }
                } else {
                    if (Better(g, found) && (found->flags & DEAD) == 0) {
                        if ((found->flags & OPEN) != 0) open.RemoveState(found);
                        found->cost = g->cost;
                        SetPushes(found, PushesOf(g));
                        found->parent = g->parent;
                        found->flags |= OPEN;
                        open.InsertOrFind(found);
                    }
                    RecycleState(g);
                }
            } else {
                // A new state is tested; a deadlock stays visited as DEAD so
                // that no cheaper path reopens it.
                if (PushIsDeadlock(p, t, g, g_freeRows, g_pushReach, false, cache)) {
                    g->flags = (g->flags | DEAD) & ~OPEN;
                } else {
                    g->flags &= ~DEAD;
                    open.InsertOrFind(g);
                    ++count;
                }
            }
        });
    }
    // The answer through the best meeting.
    BuildAnswerFromMeeting(best, bestGoal, answer);
    return RESULT_OK;
}

}  // namespace hm
