#pragma once
// What the optimizer's tests share: the process state reset around each test, levels
// read from text or from the test collection, and the check that an optimized answer
// replays to solved from the level's start with the level's goals in every state.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "board/Xsb.h"
#include "document/Lurd.h"
#include "framework/Headless.h"
#include "solver4/Method4.h"
#include "solver4/SearchCore.h"
#include "solver4/SolverState.h"

namespace hm::test {

// Two boxes, each pushed right, back left and right again in the wasteful answer the
// tests optimize: 10 pushes where 6 will do.
constexpr const char* TWO_ROWS =
    "#########\n"
    "#@ $  . #\n"
    "#       #\n"
    "#  $  . #\n"
    "#########";

class OptimizerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetBoardSize();
        ResetSolverSettings();
        ResetProgressBuckets();
        SetFramework(&fw);
    }
    void TearDown() override {
        MemoryBudget::Instance().SetLimit(0);
        SetFramework(nullptr);
        ResetSolverSettings();
        ResetBoardSize();
    }

    // Reads a level in editing form (sets the level size).
    GBoard Level(const std::string& xsb) {
        std::istringstream in(xsb);
        GBoard board;
        EXPECT_EQ(ReadXsb(in, board), XSB_OK);
        TakeManFromCells(board);
        return board;
    }

    // The answer of a LURD text; it must solve the level.
    BoardArray Replay(const GBoard& start, const std::string& lurd) {
        BoardArray answer;
        EXPECT_EQ(ReplayLurd(answer, start, lurd).code, LURD_OK) << lurd;
        return answer;
    }

    // The optimized answer must replay to solved from the level's start, with the goals
    // of the level in every state; returns its counts.
    LurdText CheckedResult(const GBoard& start, const BoardArray& optimized) {
        LurdText text = BuildLurd(optimized, start.manX, start.manY);
        EXPECT_EQ(text.badStep, 0);
        BoardArray again;
        EXPECT_EQ(ReplayLurd(again, start, text.text).code, LURD_OK) << text.text;
        for (int i = 0; i < optimized.GetSize(); ++i)
            for (int y = 0; y < BoardHeight; ++y)
                for (int x = 0; x < BoardWidth; ++x)
                    EXPECT_EQ(optimized.GetAt(i).At(x, y) & CELL_GOAL, start.At(x, y) & CELL_GOAL);
        return text;
    }

    // A level of the test collection and its known solution.
    bool Collection(int level, GBoard& start, BoardArray& known) {
        std::string lurd;
        start = CollectionLevel(level, lurd);
        if (lurd.empty()) return false;
        known = Replay(start, lurd);
        return known.GetSize() > 1;
    }

    std::vector<std::string> WindowLines() const {
        std::vector<std::string> windows;
        for (const auto& run : fw.closedRuns)
            for (const auto& line : run)
                if (line.rfind("\nOptimizing", 0) == 0) windows.push_back(line);
        return windows;
    }

    // A level of the test collection in editing form, and its known solution's letters.
    GBoard CollectionLevel(int level, std::string& lurd) {
        char name[64];
        std::snprintf(name, sizeof name, "%s/microban1-%03d", HM_TEST_DATA, level);
        std::ifstream xsbFile(std::string(name) + ".xsb"), solFile(std::string(name) + ".sol");
        std::stringstream xsb, sol;
        xsb << xsbFile.rdbuf();
        sol << solFile.rdbuf();
        std::string error;
        EXPECT_TRUE(ExpandRunLength(sol.str(), lurd, error));
        return Level(xsb.str());
    }

    HeadlessServices fw;
};

}  // namespace hm::test
