// The stop request of a Method4 run (a cancel, or a time limit that passed): read often
// enough that a limit ends a search on a large level in time, and kept once read, so a
// request that the static analysis read still ends the search.

#include <gtest/gtest.h>

#include "AnswerCheck.h"
#include "SolverFixture.h"
#include "framework/Progress.h"
#include "solver4/Method4.h"
#include "solver4/OptimalSearch.h"
#include "solver4/PlainSearch.h"
#include "solver4/ResultCodes.h"
#include "solver4/SearchCore.h"

namespace hm {
namespace {

// Microban 1, level 153: some hundred thousand states for every search.
const char* const MICROBAN_153 =
    "#############\n"
    "#.# @#  #   #\n"
    "#.#$$   # $ #\n"
    "#.#  # $#   #\n"
    "#.# $#  # $##\n"
    "#.#  # $#  #\n"
    "#.# $#  # $#\n"
    "#..  # $   #\n"
    "#..  #  #  #\n"
    "############\n";

// A sink whose stop request is there from its `stopAt`-th read on: a time limit that
// passes between two reads.
class LimitAfterReads : public ProgressSink {
public:
    explicit LimitAfterReads(int stopAt) : stopAt_(stopAt) { SetCurrentProgress(this); }
    ~LimitAfterReads() override { SetCurrentProgress(nullptr); }
    void AddLine(const std::string&) override {}
    void PumpMessages() override {}
    // Once only, as a cancel request is: the run must keep it.
    bool ReadAndClearCancel() override { return ++reads == stopAt_; }
    int reads = 0;

private:
    int stopAt_;
};

using Entry = int (*)(const GBoard&, BoardArray&);
const Entry ENTRIES[] = {SolveMethod4, SolveBestPush, SolveBestPushBestMove, SolveBestMoveBestPush};

int64_t StatesOf(Entry entry) {
    return entry == SolveMethod4 ? SolveSearchStats().states : OptimalSearchStats().states;
}

class StopRequestTest : public test::SolverFixture {};

TEST_F(StopRequestTest, EveryMethodStopsOnTheFirstReadWhereverItIsRead) {
    for (Entry entry : ENTRIES) {
        for (int stopAt : {1, 2, 20, 50}) {
            const GBoard level = test::LevelFromText(MICROBAN_153);
            LimitAfterReads sink(stopAt);
            BoardArray answer;
            EXPECT_EQ(entry(level, answer), RESULT_INTERRUPTED) << stopAt;
            EXPECT_EQ(sink.reads, stopAt);
            // The first reads are the static analysis's (the search that follows
            // stops at once); the later ones come every 64 states of the search, well
            // before its second progress step.
            EXPECT_LT(StatesOf(entry), PROGRESS_INTERVAL) << stopAt;
        }
    }
}

}  // namespace
}  // namespace hm
