#pragma once
// The base of the solver test fixtures: every test starts from the default level size,
// solver settings and progress buckets, and leaves no state pool, no memory budget and
// none of its settings behind for the next test.

#include <gtest/gtest.h>

#include "board/Board.h"
#include "solver4/SearchCore.h"

namespace hm::test {

class SolverFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetBoardSize();
        ResetSolverSettings();
        ResetProgressBuckets();
    }
    void TearDown() override {
        ReleaseStatePool();
        ResetBoardSize();
        ResetSolverSettings();
        ResetProgressBuckets();
        MemoryBudget::Instance().SetLimit(0);
    }
};

}  // namespace hm::test
