// The play aids: the dead-position warning never fires on a position a brute-force
// search can still solve (and does fire on dead squares and frozen boxes), a reverse
// game that reaches the start becomes an answer that replays to solved, a hint plays
// one push of a checked solution, solving from the position keeps the moves played,
// and a solved level of a collection offers the next unsolved one.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "TestLevels.h"
#include "document/DeadPosition.h"
#include "document/Lurd.h"

namespace hm {
namespace {

using test::DocumentFixture;

using test::Rows;

// A brute-force view of a small level: boxes as a string of '0'/'1' per square, the man
// by the smallest square of his region.
class BruteForce {
public:
    explicit BruteForce(const GBoard& level)
        : width_(BoardWidth), squares_(BoardWidth * BoardHeight) {
        for (int s = 0; s < squares_; ++s) {
            const uint8_t cell = level.At(s % width_, s / width_);
            wall_.push_back(IsWall(cell));
            goal_.push_back((cell & CELL_GOAL) != 0);
        }
    }
    struct State {
        std::string boxes;
        int man;
        bool operator<(const State& o) const {
            return std::tie(boxes, man) < std::tie(o.boxes, o.man);
        }
    };
    State FromBoard(const GBoard& board) const {
        State state{std::string(static_cast<size_t>(squares_), '0'),
                    board.manY * width_ + board.manX};
        for (int s = 0; s < squares_; ++s)
            if (IsPlainBox(board.At(s % width_, s / width_)))
                state.boxes[static_cast<size_t>(s)] = '1';
        return Canonical(state);
    }
    GBoard ToBoard(const State& state, int manSquare) const {
        GBoard board;
        for (int s = 0; s < squares_; ++s) {
            uint8_t& cell = board.At(s % width_, s / width_);
            cell = wall_[s] ? CELL_WALL : CELL_FLOOR;
            if (goal_[s]) cell |= CELL_GOAL;
            if (state.boxes[static_cast<size_t>(s)] == '1') cell |= CELL_BOX;
        }
        board.manX = manSquare % width_;
        board.manY = manSquare / width_;
        board.At(board.manX, board.manY) |= CELL_MAN;
        return board;
    }
    bool Solved(const State& state) const {
        for (int s = 0; s < squares_; ++s)
            if (state.boxes[static_cast<size_t>(s)] == '1' && !goal_[s]) return false;
        return true;
    }
    // Every push from the state: the position after it, the man's square, the box's.
    struct Push {
        State next;
        int man, box;
    };
    std::vector<Push> Pushes(const State& state) const {
        std::vector<Push> pushes;
        const std::vector<char> reach = Reach(state);
        const int steps[4] = {-1, 1, -width_, width_};
        for (int m = 0; m < squares_; ++m) {
            if (!reach[static_cast<size_t>(m)]) continue;
            for (int step : steps) {
                const int b = m + step, t = b + step;
                if (state.boxes[static_cast<size_t>(b)] != '1' || !Free(state, t)) continue;
                State next = state;
                next.boxes[static_cast<size_t>(b)] = '0';
                next.boxes[static_cast<size_t>(t)] = '1';
                next.man = b;
                pushes.push_back({Canonical(next), b, t});
            }
        }
        return pushes;
    }
    bool Solvable(const State& start) {
        if (auto known = solvable_.find(start); known != solvable_.end()) return known->second;
        std::set<State> seen{start};
        std::vector<State> queue{start};
        bool found = false;
        for (size_t i = 0; i < queue.size() && !found; ++i) {
            if (Solved(queue[i])) found = true;
            for (const Push& push : Pushes(queue[i]))
                if (seen.insert(push.next).second) queue.push_back(push.next);
        }
        return solvable_[start] = found;
    }

private:
    bool Free(const State& state, int s) const {
        return s >= 0 && s < squares_ && !wall_[s] && state.boxes[static_cast<size_t>(s)] != '1';
    }
    std::vector<char> Reach(const State& state) const {
        std::vector<char> reach(static_cast<size_t>(squares_), 0);
        std::vector<int> stack{state.man};
        reach[static_cast<size_t>(state.man)] = 1;
        while (!stack.empty()) {
            const int s = stack.back();
            stack.pop_back();
            for (int step : {-1, 1, -width_, width_})
                if (Free(state, s + step) && !reach[static_cast<size_t>(s + step)]) {
                    reach[static_cast<size_t>(s + step)] = 1;
                    stack.push_back(s + step);
                }
        }
        return reach;
    }
    State Canonical(State state) const {
        const std::vector<char> reach = Reach(state);
        for (int s = 0; s < squares_; ++s)
            if (reach[static_cast<size_t>(s)]) return {state.boxes, s};
        return state;
    }

    int width_, squares_;
    std::vector<bool> wall_, goal_;
    std::map<State, bool> solvable_;
};

TEST(DeadPositionTest, WarnsOnlyWhereNoSolutionIsLeftAndOnBothKinds) {
    const char* levels[] = {
        "#######\n#     #\n# $$  #\n#@  ..#\n#######",
        "######\n#.  .#\n# $$ #\n#@   #\n######",
        "######\n#. . #\n#$ $ #\n# @  #\n#   ##\n######",
        "#######\n##   ##\n# $.$ #\n#  @ .#\n# *   #\n#######",
    };
    std::map<DeadReason, int> seen;
    for (const char* xsb : levels) {
        SCOPED_TRACE(xsb);
        const GBoard level = test::Level(xsb);
        DeadPositionCheck check;
        ASSERT_TRUE(check.Prepare(level));
        BruteForce brute(level);
        // Every push from every position reachable from the start.
        std::set<BruteForce::State> visited{brute.FromBoard(level)};
        std::vector<BruteForce::State> queue{brute.FromBoard(level)};
        for (size_t i = 0; i < queue.size(); ++i)
            for (const BruteForce::Push& push : brute.Pushes(queue[i])) {
                const GBoard after = brute.ToBoard(push.next, push.man);
                const DeadReason reason =
                    check.AfterPush(after, push.box % BoardWidth, push.box / BoardWidth);
                ++seen[reason];
                if (reason != DeadReason::NONE) {
                    EXPECT_FALSE(brute.Solvable(push.next)) << Rows(after);
                } else if (visited.insert(push.next).second) {
                    queue.push_back(push.next);
                }
            }
    }
    EXPECT_GT(seen[DeadReason::DEAD_SQUARE], 0);
    EXPECT_GT(seen[DeadReason::FROZEN_OFF_GOAL], 0);
    EXPECT_GT(seen[DeadReason::NONE], 0);

    // A level the solvers refuse gets no verdicts.
    DeadPositionCheck refused;
    EXPECT_FALSE(refused.Prepare(test::Level("#####\n#@$ #\n#####")));
    EXPECT_EQ(refused.AfterPush(test::Level("#####\n# @$#\n#####"), 3, 1), DeadReason::NONE);
}

class PlayAidsTest : public DocumentFixture {
protected:
    void Keys(const std::string& letters) {
        for (char letter : letters) doc->PlayStep(letter);
    }
};

TEST_F(PlayAidsTest, DeadPushIsWarnedOnceUntilTakenBack) {
    OpenXsb("######\n#@   #\n# $  #\n#   .#\n######");
    ASSERT_TRUE(doc->Execute(ID_PLAY_MODE));
    Keys("rrdl");  // the box against the left wall, where no goal is
    ASSERT_EQ(fw.messages.size(), 1u);
    EXPECT_EQ(fw.messages[0], DeadPositionMessage(DeadReason::DEAD_SQUARE));
    EXPECT_NE(doc->PlayStatusLine().find("Dead position"), std::string::npos);
    Keys("ur");  // more moves on the dead position: no second warning
    EXPECT_EQ(fw.messages.size(), 1u);
    for (int i = 0; i < 3; ++i) doc->Execute(ID_EDIT_UNDO);
    EXPECT_EQ(doc->PlayStatusLine().find("Dead position"), std::string::npos);
    Keys("l");  // the same dead push again is warned again
    EXPECT_EQ(fw.messages.size(), 2u);
}

TEST_F(PlayAidsTest, ReverseGameReachingTheStartBecomesAnAnswerThatSolves) {
    // Boxes on (2, 2) and (4, 2), goals on (2, 4) and (4, 3); the man starts on (1, 1).
    OpenXsb("#######\n#@    #\n# $ $ #\n#   . #\n# .   #\n#######");
    ASSERT_TRUE(doc->Execute(ID_PLAY_MODE));
    ASSERT_TRUE(doc->Execute(ID_REVERSE_PLAY));  // a forward game gives way to a reverse one
    ASSERT_TRUE(doc->playing);
    ASSERT_TRUE(doc->play.Reverse());
    EXPECT_TRUE(doc->IsChecked(ID_REVERSE_PLAY));
    EXPECT_FALSE(doc->IsChecked(ID_PLAY_MODE));
    const GBoard& position = doc->play.Position();
    EXPECT_EQ(position.At(2, 4), uint8_t(CELL_GOAL | CELL_BOX));
    EXPECT_EQ(position.At(2, 2), CELL_FLOOR);
    // Before the first step the man may go anywhere free (where the forward game ends).
    doc->PlayClick(4, 4);
    EXPECT_EQ(position.manY, 4);
    doc->PlayStep('d');  // refused: a wall in front of him
    EXPECT_EQ(doc->play.Moves(), 0);
    doc->PlayClick(4, 2);
    ASSERT_EQ(position.manY, 2);
    doc->PlayStep('u');  // pulls the box behind him from (4, 3) to (4, 2)
    EXPECT_EQ(doc->play.Pushes(), 1);
    EXPECT_TRUE(IsPlainBox(position.At(4, 2)));
    doc->Execute(ID_EDIT_UNDO);  // the pull taken back
    EXPECT_TRUE(IsPlainBox(position.At(4, 3)));
    doc->Execute(ID_EDIT_REDO);
    EXPECT_TRUE(IsPlainBox(position.At(4, 2)));
    EXPECT_TRUE(doc->playing);  // one box still away from its start
    // The other box: from (2, 4) up two squares to (2, 2).
    doc->PlayClick(2, 3);  // a walk round the boxes: no pulling on a click
    EXPECT_EQ(doc->play.Pushes(), 1);
    ASSERT_EQ(position.manX, 2);
    doc->PlayStep('u');
    doc->PlayStep('u');
    // Reached: the forward answer is installed, replayed from the level to solved.
    ASSERT_FALSE(doc->playing);
    ASSERT_FALSE(doc->editMode);
    EXPECT_TRUE(AllBoxesOnGoals(doc->answer.Last()));
    BoardArray replayed;
    EXPECT_EQ(ReplayLurd(replayed, doc->board, fw.clipboard).code, LURD_OK) << fw.clipboard;
    EXPECT_EQ(replayed.GetSize(), 4);  // three pushes
    EXPECT_NE(fw.messages.back().find("3 pushes"), std::string::npos);

    // A level with more boxes than goals has no reverse game.
    OpenXsb("#####\n#@$$#\n#. ##\n#####");
    doc->Execute(ID_REVERSE_PLAY);
    EXPECT_FALSE(doc->playing);
    EXPECT_EQ(fw.messages.back(), "Reverse play needs as many boxes as goals.");
}

TEST_F(PlayAidsTest, HintPlaysAPushAndSolveFromHereKeepsTheMovesPlayed) {
    OpenXsb("########\n#@ $  .#\n#      #\n########");
    ASSERT_TRUE(doc->Execute(ID_PLAY_MODE));
    doc->PlayStep('d');
    ASSERT_TRUE(doc->Execute(ID_HINT));
    EXPECT_EQ(doc->play.Pushes(), 1);
    EXPECT_TRUE(doc->playing);
    const std::string played = doc->play.Lurd();
    ASSERT_TRUE(doc->Execute(ID_SOLVE_FROM_HERE));
    ASSERT_FALSE(doc->editMode);
    EXPECT_EQ(fw.clipboard.substr(0, played.size()), played);
    BoardArray replayed;
    EXPECT_EQ(ReplayLurd(replayed, doc->board, fw.clipboard).code, LURD_OK);
    EXPECT_TRUE(AllBoxesOnGoals(doc->answer.Last()));

    // From a dead position there is no hint.
    OpenXsb("######\n#@$  #\n#   .#\n######");
    ASSERT_TRUE(doc->Execute(ID_PLAY_MODE));
    doc->PlayStep('r');
    doc->PlayStep('r');
    fw.messages.clear();
    doc->Execute(ID_HINT);
    ASSERT_EQ(fw.messages.size(), 1u);
    EXPECT_NE(fw.messages[0].find("cannot be solved"), std::string::npos);
    EXPECT_EQ(doc->play.Pushes(), 2);
}

TEST_F(PlayAidsTest, SolvedLevelOffersTheNextUnsolvedOne) {
    const std::string set =
        "#####\n#@$.#\n#####\n\n#####\n#.$@#\n#####\n\n######\n#@$ .#\n######\n";
    const auto path = dir / "set.sok";
    test::WriteBytes(path, set);
    ASSERT_TRUE(doc->OpenAnyFile(path.string()));
    ASSERT_TRUE(doc->Execute(ID_PLAY_MODE));
    fw.yesNoAnswers.push_back(true);
    doc->PlayStep('r');
    EXPECT_EQ(fw.messages.back(),
              "Solved in 1 moves, 1 pushes.\nGo on to the next unsolved level?");
    EXPECT_EQ(doc->collection.current, 1);
    EXPECT_TRUE(doc->playing);  // the game goes on at the next level
    // Level 2 solved too: level 3 is offered, the player says No.
    doc->PlayStep('l');
    EXPECT_EQ(doc->collection.current, 1);
    EXPECT_EQ(doc->NextUnsolvedLevel(), 2);
    doc->Execute(ID_NEXT_UNSOLVED);  // from play mode: play goes on there too
    EXPECT_EQ(doc->collection.current, 2);
    EXPECT_TRUE(doc->playing);
    fw.messages.clear();
    doc->PlayStep('r');
    doc->PlayStep('r');
    EXPECT_EQ(fw.messages.back(), "Solved in 2 moves, 2 pushes.");  // nothing left to offer
    doc->Execute(ID_NEXT_UNSOLVED);
    EXPECT_EQ(fw.messages.back(), "Every other level of the collection is solved.");
    EXPECT_EQ(doc->collection.current, 2);
}

}  // namespace
}  // namespace hm
