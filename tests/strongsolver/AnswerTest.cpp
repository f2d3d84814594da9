#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "board/Xsb.h"
#include "strongsolver/Answer.h"
#include "strongsolver/Level.h"

namespace hm {
namespace {

// A path whose move the man cannot make is refused whole, never patched up.
TEST(StrongAnswerTest, AMoveThatCannotBeFoundAgainFailsAndLeavesTheAnswer) {
    std::istringstream in(
        "######\n"
        "#@$ .#\n"
        "#    #\n"
        "######\n");
    GBoard level;
    ASSERT_EQ(ReadXsb(in, level), XSB_OK);
    TakeManFromCells(level);
    strong::Level tables;
    ASSERT_EQ(tables.Read(level, BoardWidth, BoardHeight), 0);
    const int w = BoardWidth;
    // Man on (1,1), box on (2,1); then two records each naming its man's square first.
    const uint16_t start[] = {uint16_t(w + 1), uint16_t(w + 2)};
    const uint16_t right[] = {uint16_t(w + 2), uint16_t(w + 3)};     // one push right: fine
    const uint16_t down[] = {uint16_t(w + 3), uint16_t(2 * w + 3)};  // down needs a wall square

    BoardArray answer;
    ASSERT_TRUE(strong::BuildAnswer(level, tables, {start, right}, answer));
    EXPECT_EQ(answer.GetSize(), 2);

    BoardArray kept;
    kept.Add(level);
    EXPECT_FALSE(strong::BuildAnswer(level, tables, {start, right, down}, kept));
    EXPECT_EQ(kept.GetSize(), 1) << "a failed build leaves the answer as it was";
}

}  // namespace
}  // namespace hm
