// The optimal searches against a small brute-force solver: uniform cost over the box
// squares and the man's exact square, one step at a time, no pruning.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <queue>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "SolverFixture.h"
#include "board/Xsb.h"
#include "framework/Headless.h"
#include "solver4/OptimalSearch.h"
#include "solver4/ResultCodes.h"
#include "solver4/StaticAnalysis.h"

namespace hm {
namespace {

// Checks three optimal solvers against an exhaustive reference search. A level text is read into a
// board, Grid turns it into flat cell lists, and BruteForce finds the cheapest counts from those
// lists. Replay takes the solver's sequence of boards and counts pushes and moves itself, so the
// solver's own figures are not relied on. The main test compares both results for each level and
// each goal below; the other tests cover state limits, impossible final squares, goal rooms and a
// memory limit. Solver settings are global, so they have to be reset or set before a solve.
enum class Goal { PUSHES, PUSHES_MOVES, MOVES_PUSHES };

// The default value, with solved false and zero counts, is also what BruteForce returns for an
// unsolvable level and what Replay returns when it gives up.
struct Counts {
    bool solved = false;
    int pushes = 0;
    int moves = 0;
};

// A level as plain cells, read from the board (independent of the solver).
struct Grid {
    // Squares are flat indices, y * w + x. Two grids can be compared square by square only if
    // BoardWidth was the same when both were built.
    int w = 0, h = 0;
    std::vector<bool> wall, goal;
    std::vector<int> boxes;  // ascending
    int man = -1;

    // The size comes from the global board size, not from the board passed in, so the globals must
    // still describe this level when a Grid is made.
    explicit Grid(const GBoard& b) : w(BoardWidth), h(BoardHeight) {
        wall.assign(w * h, false);
        goal.assign(w * h, false);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t c = b.cells[y][x];
                const int q = y * w + x;
                wall[q] = c == CELL_WALL;
                goal[q] = (c & CELL_GOAL) != 0;
                // The row-by-row scan appends squares in rising order. Replay needs this, because
                // std::set_difference works on sorted ranges, and BruteForce needs it for its
                // start key.
                if ((c & CELL_BOX) != 0) boxes.push_back(q);
                if ((c & CELL_MAN) != 0) man = q;
            }
    }
    // Directions are 0 left, 1 down, 2 right and 3 up.
    int Step(int d) const { return d == 0 ? -1 : d == 1 ? w : d == 2 ? 1 : -w; }
    // Tells whether a step stays on the board. Without the column tests a step right from the last
    // column would land on the first square of the next row, since the two indices are neighbours.
    bool Inside(int q, int d) const {
        const int x = q % w, y = q / w;
        return d == 0 ? x > 0 : d == 1 ? y < h - 1 : d == 2 ? x < w - 1 : y > 0;
    }
    // Tests boxes, not goals: spare goals may stay empty, and an empty box list counts as solved.
    bool Solved(const std::vector<int>& b) const {
        for (int q : b)
            if (!goal[q]) return false;
        return true;
    }
    // Walking distance from a to b among the boxes, -1 when unreachable.
    int Walk(int a, int b, const std::vector<int>& bx) const {
        // Breadth-first search, where dist also marks visited squares. The first time b leaves the
        // queue its distance is the shortest. With a equal to b the result is 0; a different b
        // that holds a wall or a box never enters the queue and gives -1.
        std::vector<int> dist(w * h, -1);
        std::vector<bool> box(w * h, false);
        for (int q : bx) box[q] = true;
        std::queue<int> queue;
        dist[a] = 0;
        queue.push(a);
        while (!queue.empty()) {
            const int s = queue.front();
            queue.pop();
            if (s == b) return dist[s];
            for (int d = 0; d < 4; ++d) {
                if (!Inside(s, d)) continue;
                const int n = s + Step(d);
                if (wall[n] || box[n] || dist[n] >= 0) continue;
                dist[n] = dist[s] + 1;
                queue.push(n);
            }
        }
        return -1;
    }
};

// Fewest (pushes, moves) or (moves, pushes). PUSHES lets the man walk on after the last
// push to the final square; the other two need him there right after the last push.
Counts BruteForce(const Grid& g, Goal goal, int endSquare) {
    using Key = std::tuple<int, std::vector<int>, bool>;  // man, boxes, last step a push
    using Cost = std::pair<int, int>;
    // Holds the lowest cost found so far for a key. A key may be queued again when a cheaper way
    // turns up, and the older queue entries stay in place.
    std::map<Key, Cost> best;
    // std::greater puts the smallest cost on top. Costs are pairs compared first member first, so
    // the second count only breaks ties in the first.
    std::priority_queue<std::pair<Cost, Key>, std::vector<std::pair<Cost, Key>>, std::greater<>>
        open;
    const Key start{g.man, g.boxes, false};
    best[start] = {0, 0};
    open.push({{0, 0}, start});
    // A level solved from the start costs nothing if the man can walk to the final square. This
    // has to be handled here because the start key has no push behind it and would fail the test
    // in the loop for the two move-counting goals.
    if (g.Solved(g.boxes) && (endSquare < 0 || g.Walk(g.man, endSquare, g.boxes) >= 0))
        return {true, 0, 0};
    while (!open.empty()) {
        auto [cost, key] = open.top();
        open.pop();
        // Skips an entry that was overtaken by a cheaper one for the same key.
        if (best[key] != cost) continue;
        const auto& [man, boxes, pushed] = key;
        // For PUSHES the steps after the last push cost no pushes, so the man may walk on to the
        // final square. The other goals also require that the last step was a push.
        const bool done = goal == Goal::PUSHES ? (endSquare < 0 || man == endSquare)
                                               : pushed && (endSquare < 0 || man == endSquare);
        if (g.Solved(boxes) && done) {
            // For this goal the cost is held as (moves, pushes), so the members are swapped back
            // into the order of Counts.
            if (goal == Goal::MOVES_PUSHES) return {true, cost.second, cost.first};
            return {true, cost.first, cost.second};
        }
        for (int d = 0; d < 4; ++d) {
            // There is no range check here: the level must be closed by walls, so that the man
            // always has a neighbour in every direction.
            const int n = man + g.Step(d);
            if (g.wall[n]) continue;
            std::vector<int> next = boxes;
            bool push = false;
            for (int& b : next)
                if (b == n) {
                    const int t = n + g.Step(d);
                    if (g.wall[t]) goto blocked;
                    // Compares with the unchanged list, not with next, whose entries are being
                    // edited.
                    for (int other : boxes)
                        if (other == t) goto blocked;
                    b = t;
                    push = true;
                }
            {
                // Boxes are interchangeable, so sorting gives one key per set of box squares. The
                // braces keep the constants below out of the scope that the goto jumps into; C++
                // forbids jumping past their initialisation.
                std::sort(next.begin(), next.end());
                // A push is also a move. It costs {1, 1} under every goal, while a plain step
                // costs {1, 0} when moves come first and {0, 1} otherwise.
                const Cost step =
                    goal == Goal::MOVES_PUSHES ? Cost{1, push ? 1 : 0} : Cost{push ? 1 : 0, 1};
                const Cost c{cost.first + step.first, cost.second + step.second};
                const Key k{n, next, push};
                auto it = best.find(k);
                if (it == best.end() || c < it->second) {
                    best[k] = c;
                    open.push({c, k});
                }
            }
        blocked:;
        }
    }
    // The queue ran empty: all positions that can be reached were tried, and there is a finite
    // number of them.
    return {};
}

// Replays an answer from the problem: one push between boards, the man walking the
// shortest way to each push. Returns the counts and where the man ends.
Counts Replay(const Grid& g, const BoardArray& answer, int& manEnd) {
    Counts counts;
    std::vector<int> boxes = g.boxes;
    int man = g.man;
    // Both differences below are taken against the previous board, so the replay is meaningful
    // only if the first board equals the problem.
    EXPECT_EQ(Grid(answer.GetAt(0)).boxes, boxes) << "the answer starts at the start";
    for (int i = 1; i < answer.GetSize(); ++i) {
        const std::vector<int> next = Grid(answer.GetAt(i)).boxes;
        // The square that a box left and the square it appeared on. Boxes that did not move cancel
        // out.
        std::vector<int> gone, came;
        std::set_difference(boxes.begin(), boxes.end(), next.begin(), next.end(),
                            std::back_inserter(gone));
        std::set_difference(next.begin(), next.end(), boxes.begin(), boxes.end(),
                            std::back_inserter(came));
        if (gone.size() != 1 || came.size() != 1) {
            ADD_FAILURE() << "board " << i << " is not one push on";
            return {};
        }
        // One push, or a straight run of pushes (a box delivered through the gate of
        // a goal room shows as one step from outside the gate into the room).
        const int from = gone[0];
        const int to = came[0];
        // Gives the step as an index offset. In a level 7 wide, a box going from 9 to 11 stays in
        // row 1, so dir is 1: the man walks to 8, the run is 2 pushes, and he ends on 10.
        int dir = 0;
        if (from / g.w == to / g.w)
            dir = to > from ? 1 : -1;
        else if (from % g.w == to % g.w)
            dir = to > from ? g.w : -g.w;
        if (dir == 0) {
            ADD_FAILURE() << "board " << i << ": the box left its row and column";
            return {};
        }
        // The man has to stand behind the box. The list still has the box on its old square, so
        // the walk cannot pass through it.
        const int walk = g.Walk(man, from - dir, boxes);
        if (walk < 0) {
            ADD_FAILURE() << "board " << i << ": the man cannot reach the push";
            return {};
        }
        const int run = (to - from) / dir;
        for (int q = from + dir; q != to; q += dir)
            if (g.wall[q]) ADD_FAILURE() << "board " << i << ": the box went through a wall";
        counts.moves += walk + run;
        counts.pushes += run;
        man = to - dir;
        boxes = next;
    }
    counts.solved = g.Solved(boxes);
    EXPECT_TRUE(counts.solved) << "the answer ends solved";
    // Set only when the replay runs to the end; after an early return the caller's value is
    // unchanged.
    manEnd = man;
    return counts;
}

class OptimalSearchTest : public test::SolverFixture {
protected:
    GBoard Read(const std::string& xsb) {
        std::istringstream in(xsb);
        GBoard board;
        EXPECT_EQ(ReadXsb(in, board), XSB_OK);
        return board;
    }
};

struct Level {
    const char* name;
    const char* xsb;
    // Counted from zero with the border walls included: in kOnePush, column 1 of row 1 is the
    // man's start and column 2 is the box.
    int endX, endY;  // a required final man square, -1 = none
};

const char* const kSolvedStart =
    "######\n"
    "#@ * #\n"
    "#    #\n"
    "######\n";
// With the final square at (1, 1) this level has different outcomes. One push leaves the man on
// (2, 1); for PUSHES he may walk back, but the move-counting goals have no solution.
const char* const kOnePush = "#####\n#@$.#\n#####\n";
const char* const kOneBoxInARoom =
    "#######\n"
    "#@    #\n"
    "# $ . #\n"
    "#     #\n"
    "#######\n";
const char* const kTwoBoxes =
    "#######\n"
    "#  .  #\n"
    "# $$  #\n"
    "#@ .  #\n"
    "#######\n";
const char* const kWalkOrPush =
    "########\n"
    "#  .   #\n"
    "# $  # #\n"
    "#   $@ #\n"
    "## .   #\n"
    "########\n";

const Level kLevels[] = {
    {"already solved", kSolvedStart, -1, -1},
    {"already solved, final square in the man's area", kSolvedStart, 4, 2},
    {"one push", kOnePush, -1, -1},
    {"one push, final square behind the man", kOnePush, 1, 1},
    {"one push, final square where the box was", kOnePush, 2, 1},
    {"one box in a room", kOneBoxInARoom, -1, -1},
    {"one box in a room, man ends at the right", kOneBoxInARoom, 5, 2},
    {"two boxes", kTwoBoxes, -1, -1},
    {"two boxes, man ends at the left", kTwoBoxes, 2, 3},
    {"walk or push", kWalkOrPush, -1, -1},
    {"walk or push, man ends top right", kWalkOrPush, 4, 1},
    {"three boxes",
     "#######\n"
     "#.  ..#\n"
     "# $$  #\n"
     "#  $@ #\n"
     "#     #\n"
     "#######\n",
     -1, -1},
    {"no solution",
     "######\n"
     "#@  .#\n"
     "#$   #\n"
     "######\n",
     -1, -1},
};

TEST_F(OptimalSearchTest, OptimalCountsMatchTheBruteForce) {
    for (const Level& level : kLevels) {
        const GBoard problem = Read(level.xsb);
        const Grid grid(problem);
        const int end = level.endX < 0 ? -1 : level.endY * grid.w + level.endX;
        for (Goal goal : {Goal::PUSHES, Goal::PUSHES_MOVES, Goal::MOVES_PUSHES}) {
            SCOPED_TRACE(std::string(level.name) + " / method " +
                         std::to_string(static_cast<int>(goal)));
            // Reset for every goal before the final square is set, so nothing carries over from
            // the solve before.
            ResetSolverSettings();
            Settings().endManCol = level.endX;
            Settings().endManRow = level.endY;
            BoardArray answer;
            const int code = goal == Goal::PUSHES         ? SolveBestPush(problem, answer)
                             : goal == Goal::PUSHES_MOVES ? SolveBestPushBestMove(problem, answer)
                                                          : SolveBestMoveBestPush(problem, answer);
            const Counts expected = BruteForce(grid, goal, end);
            if (!expected.solved) {
                EXPECT_EQ(code, RESULT_NO_SOLUTION);
                continue;
            }
            ASSERT_EQ(code, RESULT_OK);
            int manEnd = -1;
            const Counts got = Replay(grid, answer, manEnd);
            EXPECT_EQ(got.pushes, expected.pushes);
            // Moves are not compared for PUSHES. That goal fixes the push count alone, and the
            // reference's moves include the walk to the final square.
            if (goal != Goal::PUSHES) {
                EXPECT_EQ(got.moves, expected.moves);
            }
            // With no pushes the replay leaves the man on his start square, even where the level
            // is accepted because he could walk to the final square, so there is no end position
            // to check.
            if (end >= 0 && got.pushes > 0) {
                if (goal == Goal::PUSHES) {
                    std::vector<int> boxes = Grid(answer.Last()).boxes;
                    EXPECT_GE(grid.Walk(manEnd, end, boxes), 0);
                } else {
                    EXPECT_EQ(manEnd, end);
                }
            }
            // The settings are the caller's again.
            EXPECT_EQ(Settings().endManCol, level.endX);
        }
    }
}

TEST_F(OptimalSearchTest, StateLimitAndMissingGoalStates) {
    // kOneBoxInARoom takes two pushes at least: the root is expanded once, then the
    // limit ends the search. kOnePush: the root's expansion solves it.
    using Solve = int (*)(const GBoard&, BoardArray&);
    for (Solve solve :
         {Solve{SolveBestPush}, Solve{SolveBestPushBestMove}, Solve{SolveBestMoveBestPush}}) {
        ResetSolverSettings();
        Settings().maxStates = 1;
        BoardArray answer;
        EXPECT_EQ(solve(Read(kOneBoxInARoom), answer), RESULT_LIMIT_REACHED);
        EXPECT_TRUE(answer.IsEmpty());
        EXPECT_EQ(solve(Read(kOnePush), answer), RESULT_OK);
        // The start position and the board after the single push.
        EXPECT_EQ(answer.GetSize(), 2);
    }
    // A final square with no box beside it in the solved position: no goal state, so
    // the move-counting searches answer 10 before expanding anything.
    const GBoard room = Read(
        "#######\n"
        "#@    #\n"
        "# $.  #\n"
        "#     #\n"
        "#######\n");
    // SolveBestPush is left out because it lets the man walk to (5, 3) after the last push, so the
    // level is not impossible for it.
    for (Solve solve : {Solve{SolveBestPushBestMove}, Solve{SolveBestMoveBestPush}}) {
        ResetSolverSettings();
        Settings().maxStates = 0;
        Settings().endManCol = 5;
        Settings().endManRow = 3;
        BoardArray answer;
        EXPECT_EQ(solve(room, answer), RESULT_NO_SOLUTION);
        // A square outside the level matches nothing either (no wrap into the next row).
        Settings().endManCol = 7;
        // The level is 7 wide, so column 7 of row 1 has the flat index 14, the same as column 0 of
        // row 2.
        Settings().endManRow = 1;
        EXPECT_EQ(solve(room, answer), RESULT_NO_SOLUTION);
    }
}

TEST_F(OptimalSearchTest, GoalRoomRunsTwoPhasesAndStaysSound) {
    const GBoard problem = Read(
        "#########\n"
        "#@      #\n"
        "#  $  $ #\n"
        "#       #\n"
        "#### ####\n"
        "####.####\n"
        "####.####\n"
        "#########\n");
    HeadlessProgress progress;
    SetCurrentProgress(&progress);
    BoardArray answer;
    ASSERT_EQ(SolveBestPush(problem, answer), RESULT_OK);
    SetCurrentProgress(nullptr);
    // Zero means that no gate was found, in which case the solve would not be split into phases.
    EXPECT_NE(Solver().gateSquare, 0);
    const auto phaseLine = [&](const std::string& text) {
        return std::find(progress.lines.begin(), progress.lines.end(), text) !=
               progress.lines.end();
    };
    EXPECT_TRUE(phaseLine("Phase 1 begin."));
    EXPECT_TRUE(phaseLine("Phase 2 end."));
    EXPECT_EQ(Solver().phase, 0);
    EXPECT_EQ(Settings().endManCol, -1);  // phase 2's final square does not stay behind
    const Grid grid(problem);
    int manEnd = -1;
    const Counts got = Replay(grid, answer, manEnd);
    const Counts optimum = BruteForce(grid, Goal::PUSHES, -1);
    ASSERT_TRUE(optimum.solved);
    // Splitting the level at the gate can cost extra pushes, so the answer has to be valid but may
    // be longer than the optimum.
    EXPECT_GE(got.pushes, optimum.pushes);

    // Without the macro the same level is one search with the optimal count.
    Settings().useGoalRoomMacro = 0;
    ASSERT_EQ(SolveBestPush(problem, answer), RESULT_OK);
    EXPECT_EQ(Replay(grid, answer, manEnd).pushes, optimum.pushes);
}

TEST_F(OptimalSearchTest, MemoryExhaustionIsReported) {
    const GBoard problem = Read(kTwoBoxes);
    // One byte is less than any search needs. A limit of 0, set further down, lifts the
    // restriction again.
    MemoryBudget::Instance().SetLimit(1);
    BoardArray answer;
    EXPECT_EQ(SolveBestPush(problem, answer), RESULT_OUT_OF_MEMORY);
    EXPECT_EQ(SolveBestPushBestMove(problem, answer), RESULT_OUT_OF_MEMORY);
    EXPECT_EQ(SolveBestMoveBestPush(problem, answer), RESULT_OUT_OF_MEMORY);
    MemoryBudget::Instance().SetLimit(0);
    // Nothing stays behind: the next solve works.
    EXPECT_EQ(SolveBestMoveBestPush(problem, answer), RESULT_OK);
    EXPECT_EQ(MemoryBudget::Instance().Used(), 0);
}

}  // namespace
}  // namespace hm
