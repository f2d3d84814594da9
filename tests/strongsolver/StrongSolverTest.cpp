#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "board/Xsb.h"
#include "document/Lurd.h"
#include "solver4/ResultCodes.h"
#include "strongsolver/Answer.h"
#include "strongsolver/Level.h"
#include "strongsolver/PackingLane.h"
#include "strongsolver/PullSearch.h"
#include "strongsolver/Search.h"
#include "strongsolver/Strategies.h"
#include "strongsolver/StrongSolver.h"
#include "tests/strongsolver/BruteForce.h"

namespace hm {
namespace {

using namespace brute;

struct Solved {
    int code = -1;
    std::string lurd;
    int64_t states = 0;
};

// The answer's LURD text, checked to be single pushes that replay to solved.
std::string CheckedLurd(const GBoard& level, const BoardArray& answer) {
    LurdText text = BuildLurd(answer, level.manX, level.manY);
    EXPECT_TRUE(text.AllStraightPushes()) << "every answer step is one push of one box";
    BoardArray replay;
    EXPECT_EQ(ReplayLurd(replay, level, text.text).code, LURD_OK) << text.text;
    return text.text;
}

Solved SolveStrong(const GBoard& level, StrongSettings settings = {}) {
    StrongSolver solver;
    solver.settings = settings;
    BoardArray answer;
    Solved out;
    out.code = solver.Solve(level, BoardWidth, BoardHeight, answer);
    out.states = solver.Stats().states;
    if (out.code == RESULT_OK) out.lurd = CheckedLurd(level, answer);
    return out;
}

// The backward search alone (RESULT_INTERRUPTED when it has tried every position), or
// taking turns of one expansion with a forward search, each looking for the other's
// positions (RESULT_NO_SOLUTION when the forward one has tried everything); `cells`
// takes its positions by feature cells. Paired, the backward search has a second forward
// partner, one that never gets past its start position, and looks in its store first:
// a meeting must join the halves from the store it was found in.
Solved SolveBackwards(const GBoard& level, bool paired = false, bool cells = false) {
    strong::Level tables;
    Solved out;
    out.code = tables.Read(level, BoardWidth, BoardHeight);
    if (out.code != RESULT_OK) return out;
    strong::Budget budget(int64_t{1} << 30);
    strong::RunControl control;
    strong::PullSearch pull(tables, control, budget, cells);
    std::unique_ptr<strong::Search> forward, idle;
    std::vector<strong::SearchTask*> turns{&pull};
    if (paired) {
        idle = std::make_unique<strong::Search>(tables, strong::SearchPlan{}, control, budget);
        idle->Begin();
        forward = std::make_unique<strong::Search>(tables, strong::SearchPlan{}, control, budget);
        turns.push_back(forward.get());
        pull.AddPartner(&idle->Store());
        pull.AddPartner(&forward->Store());
        forward->AddPartner(&pull.Store());
    }
    strong::SearchTask* solved = nullptr;
    for (strong::SearchTask* search : turns)
        if (!solved && search->Begin() == RESULT_OK) solved = search;
    out.code = solved ? RESULT_OK : -1;
    while (out.code == -1) {
        for (strong::SearchTask* search : turns) {
            const int code = search->Step(1);
            if (code == RESULT_OK) solved = search;
            if (code != -1 && (paired ? search == forward.get() || code == RESULT_OK : true)) {
                out.code = code;
                break;
            }
        }
    }
    out.states = control.states.load();
    if (out.code == RESULT_OK) {
        BoardArray answer;
        strong::BuildAnswer(level, tables, solved->Path(), answer);
        out.lurd = CheckedLurd(level, answer);
    }
    return out;
}

// A move of a path: the square a box left and the square it reached.
using Move = std::pair<int, int>;

// The forward search alone (RESULT_NO_SOLUTION when it has tried every position): its
// code and the moves of its path, whose answer must replay to solved.
std::pair<int, std::vector<Move>> SolveForward(const GBoard& level,
                                               const strong::SearchPlan& plan) {
    strong::Level tables;
    EXPECT_EQ(tables.Read(level, BoardWidth, BoardHeight), RESULT_OK);
    strong::Budget budget(int64_t{1} << 30);
    strong::RunControl control;
    strong::Search search(tables, plan, control, budget);
    int code = search.Begin();
    while (code == -1) code = search.Step(1024);
    if (code != RESULT_OK) return {code, {}};
    const std::vector<const uint16_t*> path = search.Path();
    BoardArray answer;
    strong::BuildAnswer(level, tables, path, answer);
    CheckedLurd(level, answer);
    std::vector<Move> moves;
    for (size_t k = 1; k < path.size(); ++k) {
        std::set<int> before(path[k - 1] + 1, path[k - 1] + 1 + tables.boxCount);
        std::set<int> after(path[k] + 1, path[k] + 1 + tables.boxCount);
        Move move{-1, -1};
        for (int s : before)
            if (!after.count(s)) move.first = s;
        for (int s : after)
            if (!before.count(s)) move.second = s;
        moves.push_back(move);
    }
    return {code, moves};
}

// The forward search by cells with box moves, free or keeping to the fill orders.
strong::SearchPlan BoxMovesPlan(bool fillOrder) {
    return fillOrder ? strong::FillOrderSearch::Plan() : strong::BoxMoveSearch::Plan();
}

// A push, or a run along a tunnel, keeps to one line; only a packing move (a goal macro
// or the packing advisor) takes a box round a corner.
bool RoundCorner(const Move& move) {
    return move.first % BoardWidth != move.second % BoardWidth &&
           move.first / BoardWidth != move.second / BoardWidth;
}

// Every placement of the level's box count on its floor, the man on every free square
// (one per man area), solved by both; the strong solver must agree on solvable or not,
// and replay to solved where it says solved, as must the forward search by feature
// cells alone, with single pushes and with box moves, and the feature-space search
// alone. Keeping to the fill orders, the box-move search leaves positions out: it may
// miss an answer, but must never call a level unsolvable. The backward search alone,
// plain and by feature cells, must find an answer exactly where one exists.
void CompareWithBruteForce(const std::string& layout) {
    GBoard shape = ReadLevel(layout);
    std::vector<int> floor;
    const Tiny t = TinyFromBoard(shape, BoardWidth, BoardHeight, floor);
    int goals = 0;
    for (char g : t.goal) goals += g;
    ASSERT_TRUE(goals >= 2 && goals <= 4);
    const std::vector<std::set<int>> placements = Placements(floor, goals);
    const strong::SearchPlan cellsPlan = strong::CellsSearch::Plan();
    const strong::SearchPlan boxMovesPlan = BoxMovesPlan(false);
    const strong::SearchPlan inOrderPlan = BoxMovesPlan(true);
    int solvable = 0, unsolvable = 0;
    for (const std::set<int>& boxes : placements) {
        std::set<int> areas;
        for (int man : floor) {
            if (boxes.count(man)) continue;
            if (!areas.insert(SmallestReach(t, boxes, man, nullptr)).second) continue;
            GBoard level;
            for (int s = 0; s < t.w * t.h; ++s) {
                uint8_t cell = t.wall[s] ? CELL_WALL : t.goal[s] ? CELL_GOAL : CELL_FLOOR;
                if (boxes.count(s)) cell |= CELL_BOX;
                if (s == man) cell |= CELL_MAN;
                level.At(s % t.w, s / t.w) = cell;
            }
            level.manX = man % t.w;
            level.manY = man / t.w;
            const bool expected = BruteSolvable(t, boxes, man);
            (expected ? solvable : unsolvable)++;
            Solved got = SolveStrong(level);
            ASSERT_EQ(got.code, expected ? RESULT_OK : RESULT_NO_SOLUTION)
                << layout << "boxes at " << *boxes.begin() << ", man at " << man;
            ASSERT_EQ(SolveForward(level, cellsPlan).first,
                      expected ? RESULT_OK : RESULT_NO_SOLUTION)
                << "feature cells: " << layout << "boxes at " << *boxes.begin() << ", man at "
                << man;
            ASSERT_EQ(SolveForward(level, boxMovesPlan).first,
                      expected ? RESULT_OK : RESULT_NO_SOLUTION)
                << "box moves: " << layout << "boxes at " << *boxes.begin() << ", man at " << man;
            // The feature-space search alone, its PI-corral pushes included.
            StrongSettings fess;
            fess.strategy = "fess";
            ASSERT_EQ(SolveStrong(level, fess).code, expected ? RESULT_OK : RESULT_NO_SOLUTION)
                << "feature space: " << layout << "boxes at " << *boxes.begin() << ", man at "
                << man;
            const int inOrder = SolveForward(level, inOrderPlan).first;
            ASSERT_TRUE(inOrder == RESULT_INTERRUPTED || (expected && inOrder == RESULT_OK))
                << "box moves in fill order: " << inOrder << " " << layout << "boxes at "
                << *boxes.begin() << ", man at " << man;
            for (bool cells : {false, true}) {
                Solved backwards = SolveBackwards(level, false, cells);
                ASSERT_EQ(backwards.code, expected ? RESULT_OK : RESULT_INTERRUPTED)
                    << "backwards" << (cells ? " by cells: " : ": ") << layout << "boxes at "
                    << *boxes.begin() << ", man at " << man;
            }
            Solved paired = SolveBackwards(level, true);
            ASSERT_EQ(paired.code, expected ? RESULT_OK : RESULT_NO_SOLUTION)
                << "paired: " << layout << "boxes at " << *boxes.begin() << ", man at " << man;
        }
    }
    // The table must exercise both verdicts.
    EXPECT_GT(solvable, 0);
    EXPECT_GT(unsolvable, 0);
}

// Each layout is its own test case, so that the cases run side by side.
class TinyLevels : public testing::TestWithParam<const char*> {};

TEST_P(TinyLevels, PruningAgreesWithBruteForceOnEveryPosition) {
    CompareWithBruteForce(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    StrongSolverTest, TinyLevels,
    testing::Values(
        // Open room: dead corners and edges, frozen pairs on the walls.
        "######\n"
        "#    #\n"
        "# .  #\n"
        "#  . #\n"
        "#    #\n"
        "######\n",
        // Pillars and a narrow passage: corrals the man can only enter by pushing.
        "#######\n"
        "#  #  #\n"
        "# .  .#\n"
        "## #  #\n"
        "#     #\n"
        "#######\n",
        // Three boxes: frozen groups of boxes on and off goals.
        "######\n"
        "#.   #\n"
        "# .# #\n"
        "#   .#\n"
        "######\n",
        // Two rooms joined by a tunnel with a goal in it: boxes pushed through the tunnel
        // in one move must still stop on its goal and be able to come back.
        "#########\n"
        "#  ###  #\n"
        "#.  .  .#\n"
        "#  ###  #\n"
        "#########\n",
        // A longer tunnel without goals: boxes pulled along it backwards in one move
        // must stop where the man can no longer step back.
        "##########\n"
        "#  ####  #\n"
        "#.      .#\n"
        "#  ####  #\n"
        "##########\n",
        // Four boxes around pillars: corrals of two boxes, the corral test's reduced
        // positions, dead or opened.
        "#######\n"
        "#.   .#\n"
        "# # # #\n"
        "#.   .#\n"
        "#######\n",
        // A goal column in the open: boxes go into it by goal macro, and positions that
        // need a box pushed into it some other way are found once the macros are off.
        "#######\n"
        "#  .  #\n"
        "#  .  #\n"
        "#  .  #\n"
        "#######\n",
        // A goal corridor entered from its open end and from below its mouth: the
        // box-move search in fill order weighs the moves that park a box on the man's
        // squares of the next packing step, or take one off them.
        "#######\n"
        "#...  #\n"
        "###   #\n"
        "#     #\n"
        "#######\n"));

// ---------------------------------------------------------------------------------------

const char* const LEVELS[] = {
    // Microban 1 (David W. Skinner)
    "####\n# .#\n#  ###\n#*@  #\n#  $ #\n#  ###\n####\n",
    // Microban 2
    "######\n#    #\n# #@ #\n# $* #\n# .* #\n#    #\n######\n",
    // Microban 37
    "      ###\n##### #.#\n#   ###.#\n#   $ #.#\n# $  $  #\n#####@# #\n    #   #\n    #####\n",
    // Microban 122
    "#####\n#   ###\n# #$  #\n# $   #\n# $ $ #\n# $#  #\n#  @###\n## ########\n#      ...#\n"
    "#         #\n########..#\n       ####\n",
    // One push.
    "######\n#@$ .#\n######\n",
};

// Two threads are what the benchmarks compare; more take further searches of the table,
// up to more threads than the table has searches for.
TEST(StrongSolverTest, SolvesLevelsWithReplayableAnswersWithAnyNumberOfThreadsAndBackwards) {
    for (const char* text : LEVELS) {
        GBoard level = ReadLevel(text);
        for (int threads : {1, 2, 3, 8}) {
            StrongSettings settings;
            settings.threads = threads;
            Solved got = SolveStrong(level, settings);
            EXPECT_EQ(got.code, RESULT_OK) << text << threads;
        }
        EXPECT_EQ(SolveBackwards(level).code, RESULT_OK) << text;
        EXPECT_EQ(SolveBackwards(level, true).code, RESULT_OK) << text;
    }
}

// Each search of the table alone solves every level with an answer that replays, and a
// second run stores the same states and finds the same answer: runs alone are what the
// deterministic comparison of builds rests on.
TEST(StrongSolverTest, EveryStrategyAloneSolvesReplaysAndRepeatsItself) {
    for (const std::string& name : StrongSolver::StrategyNames()) {
        for (const char* text : LEVELS) {
            const GBoard level = ReadLevel(text);
            StrongSettings settings;
            settings.strategy = name;
            settings.maxStates = 1000000;
            const Solved first = SolveStrong(level, settings);
            const Solved second = SolveStrong(level, settings);
            EXPECT_EQ(first.code, RESULT_OK) << name << "\n" << text;
            EXPECT_EQ(first.states, second.states) << name << "\n" << text;
            EXPECT_EQ(first.lurd, second.lurd) << name << "\n" << text;
        }
    }
}

// Every search counts what it holds in the run's memory budget and gives all of it back
// when it goes: tables, lanes, learned patterns and cost rows alike. A byte taken and not
// given back would shrink the budget of every later run in the same process.
TEST(StrongSolverTest, EverySearchGivesBackAllTheMemoryItCounted) {
    for (const char* text : LEVELS) {
        const GBoard board = ReadLevel(text);
        strong::Level level;
        ASSERT_EQ(level.Read(board, BoardWidth, BoardHeight), RESULT_OK);
        for (int id = 0; id < strong::STRATEGY_COUNT; ++id) {
            strong::Budget budget(int64_t{1} << 30);
            strong::RunControl control;
            {
                auto search =
                    strong::MakeSearch(static_cast<strong::StrategyId>(id), level, control, budget);
                if (search->Begin() == -1) search->Step(1 << 20);
                EXPECT_GT(budget.Used(), 0) << id << "\n" << text;
            }
            EXPECT_EQ(budget.Used(), 0) << id << "\n" << text;
        }
    }
}

// Solves the level with `plan` and goal macros, then without them: whether some move of
// each path is one `picked` picks out (both runs must solve the level).
std::pair<bool, bool> PickedWithAndWithoutMacros(const GBoard& level, strong::SearchPlan plan,
                                                 const std::function<bool(const Move&)>& picked) {
    std::pair<bool, bool> found;
    for (bool macros : {true, false}) {
        plan.goalMacros = macros;
        const auto [code, moves] = SolveForward(level, plan);
        EXPECT_EQ(code, RESULT_OK);
        (macros ? found.first : found.second) = std::any_of(moves.begin(), moves.end(), picked);
    }
    return found;
}

TEST(StrongSolverTest, GoalMacrosTakeBoxesRoundCornersIntoTheGoalRoom) {
    GBoard level = ReadLevel(
        "########\n"
        "#..    #\n"
        "#..  $ #\n"
        "# $  $ #\n"
        "#   $  #\n"
        "#    @ #\n"
        "########\n");
    EXPECT_EQ(PickedWithAndWithoutMacros(level, strong::SearchPlan{}, RoundCorner),
              std::make_pair(true, false));
}

// Four boxes in the open and a goal room of four in a corner.
const char* const CORNER_ROOM =
    "#########\n"
    "#..     #\n"
    "#..     #\n"
    "#       #\n"
    "#   $ $ #\n"
    "#  $ $  #\n"
    "#     @ #\n"
    "#########\n";

// Searching by cells, a box far from the goal room goes round corners straight onto its
// goal: a move that starts on no square beside a goal. The advisor follows the goal
// areas' fill orders: none without goal macros.
TEST(StrongSolverTest, ThePackingAdvisorTakesFarBoxesStraightToTheirGoals) {
    GBoard level = ReadLevel(CORNER_ROOM);
    auto fromAfar = [&](const Move& move) {
        bool besideGoal = false;
        for (int step : {-1, 1, -BoardWidth, BoardWidth}) {
            const int s = move.first + step;
            besideGoal = besideGoal || level.At(s % BoardWidth, s / BoardWidth) & CELL_GOAL;
        }
        return RoundCorner(move) && !besideGoal;
    };
    strong::SearchPlan plan;
    plan.featureCells = true;
    plan.packingAdvisor = true;
    EXPECT_EQ(PickedWithAndWithoutMacros(level, plan, fromAfar), std::make_pair(true, false));
}

// With box moves, a move that puts a box on a goal is advised: the search takes each box
// straight to a goal, one move per box, before any move that parks a box elsewhere.
TEST(StrongSolverTest, BoxMovesTakeEachBoxStraightToAGoal) {
    GBoard level = ReadLevel(CORNER_ROOM);
    const auto [code, moves] = SolveForward(level, BoxMovesPlan(false));
    ASSERT_EQ(code, RESULT_OK);
    EXPECT_EQ(moves.size(), 4u);
    for (const Move& move : moves)
        EXPECT_TRUE(level.At(move.second % BoardWidth, move.second / BoardWidth) & CELL_GOAL)
            << "a move to " << move.second;
}

// Keeping to the fill order, each box the box-move search brings into the goal room goes
// onto the room's next goal, or onto its spare goal, one that stands in no earlier empty
// goal's way (PackingLane).
TEST(StrongSolverTest, BoxMovesInFillOrderFillTheGoalRoomInItsOrder) {
    GBoard level = ReadLevel(
        "#########\n"
        "#...    #\n"
        "#..     #\n"
        "#       #\n"
        "#   $ $ #\n"
        "#  $ $$ #\n"
        "#     @ #\n"
        "#########\n");
    strong::Level tables;
    ASSERT_EQ(tables.Read(level, BoardWidth, BoardHeight), RESULT_OK);
    const strong::GoalMacro macro(tables);
    ASSERT_EQ(macro.Orders().size(), 1u);
    const std::vector<int>& order = macro.Orders()[0];
    const strong::PackingLane lane(tables, macro);
    const auto [code, moves] = SolveForward(level, BoxMovesPlan(true));
    ASSERT_EQ(code, RESULT_OK);
    std::vector<uint8_t> filled(tables.squares, 0);
    for (const Move& move : moves) {
        filled[move.first] = 0;
        if (!macro.InArea(0, strong::Square(move.second))) continue;
        size_t next = 0;
        while (filled[order[next]]) ++next;
        const strong::Square spare = lane.Spare(0, filled.data());
        EXPECT_TRUE(move.second == order[next] || strong::Square(move.second) == spare)
            << "a box onto " << move.second;
        filled[move.second] = 1;
    }
    for (int goal : order) EXPECT_TRUE(filled[goal]);
}

TEST(StrongSolverTest, AlreadySolvedLevelIsAnAnswerOfOnePosition) {
    GBoard level = ReadLevel("#####\n#@* #\n#####\n");
    StrongSolver solver;
    BoardArray answer;
    ASSERT_EQ(solver.Solve(level, BoardWidth, BoardHeight, answer), RESULT_OK);
    ASSERT_EQ(answer.GetSize(), 1);
    EXPECT_EQ(answer.GetAt(0).manX, level.manX);
    EXPECT_EQ(answer.GetAt(0).manY, level.manY);
}

TEST(StrongSolverTest, InvalidLevelsGiveTheSetUpCodesAndLeaveTheAnswer) {
    const struct {
        const char* level;
        int code;
    } cases[] = {
        {"#####\n#@$ #\n#####\n", RESULT_NO_GOAL},
        {"######\n#@$$.#\n######\n", RESULT_BOX_GOAL_MISMATCH},
        {"#####\n# $.#\n#####\n", RESULT_BAD_PEOPLE_COUNT},
        {"#####\n#@$.#\n#@  #\n#####\n", RESULT_BAD_PEOPLE_COUNT},
        {"#####\n#@$. \n#####\n", RESULT_NOT_ENCLOSED},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.level);
        GBoard level;
        ASSERT_EQ(ReadXsb(in, level), XSB_OK) << c.level;
        BoardArray answer;
        answer.Add(level);
        StrongSolver solver;
        EXPECT_EQ(solver.Solve(level, BoardWidth, BoardHeight, answer), c.code) << c.level;
        EXPECT_EQ(answer.GetSize(), 1);
    }
}

TEST(StrongSolverTest, TheManMustBeAbleToReachHisEndSquare) {
    // The goal is the only doorway between the rooms, and the man can never get past
    // the box: he can end in the left room, never in the right one.
    GBoard level = ReadLevel(
        "#######\n"
        "#  #  #\n"
        "#@$.  #\n"
        "#  #  #\n"
        "#######\n");
    const struct {
        int end;
        int code;
    } cases[] = {{-1, RESULT_OK}, {1 * 7 + 1, RESULT_OK}, {2 * 7 + 5, RESULT_NO_SOLUTION}};
    for (const auto& c : cases) {
        StrongSolver solver;
        solver.settings.endMan = c.end;
        BoardArray answer;
        ASSERT_EQ(solver.Solve(level, BoardWidth, BoardHeight, answer), c.code) << c.end;
        if (c.code == RESULT_OK) {
            EXPECT_NE(answer.Last().At(1, 1) & CELL_MAN, 0);
        }
    }
}

// A level the solver needs some thousands of states for (Microban 146): the limits stop
// it first.
const char* const HARD =
    " #######\n##  .  ##\n# .$$$. #\n# $. .$ #\n#.$ @ $.#\n# $. .$ #\n# .$$$. #\n##  .  ##\n"
    " #######\n";

const char* const LONG_RUN =
    "#############\n#.# @#  #   #\n#.#$$   # $ #\n#.#  # $#   #\n#.# $#  # $##\n#.#  # $#  #\n"
    "#.# $#  # $#\n#..  # $   #\n#..  #  #  #\n############\n";

TEST(StrongSolverTest, LimitsCancelAndMemoryBudgetEndTheRunWithTheirCodes) {
    GBoard level = ReadLevel(HARD);
    StrongSettings states;
    states.maxStates = 5000;
    Solved limited = SolveStrong(level, states);
    EXPECT_EQ(limited.code, RESULT_LIMIT_REACHED);
    EXPECT_GE(limited.states, 5000);

    StrongSettings timed;
    timed.timeLimitMs = 1;
    EXPECT_EQ(SolveStrong(level, timed).code, RESULT_LIMIT_REACHED);

    // The searches' first blocks fit the budget; a later block or table growth passes
    // it in the middle of the run (Microban 153, which needs far more states).
    StrongSettings memory;
    memory.memoryBytes = 16 << 20;
    Solved outOfMemory = SolveStrong(ReadLevel(LONG_RUN), memory);
    EXPECT_EQ(outOfMemory.code, RESULT_OUT_OF_MEMORY);
    EXPECT_GT(outOfMemory.states, 50000);

    // A stop request set while the run is on (from the progress callback).
    StrongSolver solver;
    solver.settings.threads = 2;
    std::atomic<bool> cancel{false};
    solver.SetCancelFlag(&cancel);
    std::vector<std::string> lines;
    solver.SetProgress([&](const std::string& line) {
        lines.push_back(line);
        cancel.store(true);
    });
    BoardArray answer;
    EXPECT_EQ(solver.Solve(level, BoardWidth, BoardHeight, answer), RESULT_INTERRUPTED);
    EXPECT_TRUE(answer.IsEmpty());
    EXPECT_FALSE(lines.empty());
}

// A thread that cannot start (std::thread throws std::system_error when the process may
// start no more) leaves its searches out: the run goes on with the threads it has, says
// so, and still answers.
TEST(StrongSolverTest, ThreadsThatCannotStartLeaveTheRunToTheOthers) {
    GBoard level = ReadLevel(HARD);
    for (int threads : {2, 5}) {
        StrongSolver solver;
        solver.settings.threads = threads;
        int calls = 0;
        solver.SetThreadStarter([&calls](std::function<void()> run) {
            if (++calls % 2 == 1)
                throw std::system_error(
                    std::make_error_code(std::errc::resource_unavailable_try_again));
            return std::thread(std::move(run));
        });
        int refusals = 0;
        solver.SetProgress([&refusals](const std::string& line) {
            refusals += line.find("could not start") != std::string::npos;
        });
        BoardArray answer;
        ASSERT_EQ(solver.Solve(level, BoardWidth, BoardHeight, answer), RESULT_OK) << threads;
        CheckedLurd(level, answer);
        EXPECT_EQ(calls, threads - 1);
        EXPECT_EQ(refusals, threads / 2);
    }
}

// A start position with a frozen block off the goals (a 2x2 square of boxes) in a large
// room with more boxes has no solution: the run says so at once, before the state limit
// of one state could stop it, whichever search runs, even one that never proves a level
// unsolvable itself. So do start boxes that cannot all reach goals of their own.
TEST(StrongSolverTest, AStartPositionThatCannotBeSolvedEndsTheRunAtOnce) {
    const char* const levels[] = {
        "####################\n"
        "#                  #\n"
        "#  $$     .  .  .  #\n"
        "#  $$              #\n"
        "#         .  .  .  #\n"
        "#     $  $         #\n"
        "#                  #\n"
        "#   $ $   .  .     #\n"
        "#        @         #\n"
        "####################\n",
        // Two boxes in a corridor, and a goal neither can be pushed onto.
        "#########\n"
        "#.$ $   #\n"
        "###### .#\n"
        "     #@ #\n"
        "     ####\n",
    };
    for (const char* text : levels) {
        GBoard level = ReadLevel(text);
        for (const char* strategy : {"", "backward"}) {
            StrongSettings settings;
            settings.maxStates = 1;
            settings.strategy = strategy;
            Solved got = SolveStrong(level, settings);
            EXPECT_EQ(got.code, RESULT_NO_SOLUTION) << text << strategy;
            EXPECT_EQ(got.states, 0) << text << strategy;
        }
    }
}

TEST(StrongSolverTest, TwoSolversInTwoThreadsMatchTheSameRunsOneAfterTheOther) {
    // Each level with its own size: the solvers never read the process-wide one.
    std::vector<GBoard> levels;
    std::vector<std::pair<int, int>> sizes;
    for (const char* text : LEVELS) {
        levels.push_back(ReadLevel(text));
        sizes.emplace_back(BoardWidth, BoardHeight);
    }
    auto solveAll = [&](std::vector<std::pair<int, int64_t>>& out) {
        for (size_t i = 0; i < levels.size(); ++i) {
            StrongSolver solver;
            BoardArray answer;
            int code = solver.Solve(levels[i], sizes[i].first, sizes[i].second, answer);
            out.emplace_back(code * 1000 + answer.GetSize(), solver.Stats().states);
        }
    };
    std::vector<std::pair<int, int64_t>> first, second, alone;
    std::thread a([&] { solveAll(first); });
    std::thread b([&] { solveAll(second); });
    a.join();
    b.join();
    solveAll(alone);
    EXPECT_EQ(first, alone);
    EXPECT_EQ(second, alone);
}

}  // namespace
}  // namespace hm
