#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "strongsolver/BoxPath.h"
#include "strongsolver/Level.h"
#include "tests/strongsolver/BruteForce.h"

namespace hm {
namespace {

using namespace brute;

// Rooms joined through single squares, so a box often cuts the man off from part of
// the floor and the man's side of a box changes with every push.
const char* const JUNCTIONS =
    "#######\n"
    "#. #$ #\n"
    "#  $ .#\n"
    "## #  #\n"
    "#.$  @#\n"
    "#######\n";

// Every (box square, man square) one box can reach from a start, the other boxes fixed
// and dead squares never used: walks and pushes one step at a time.
std::set<std::pair<int, int>> Reachable(const strong::Level& level,
                                        const std::vector<uint8_t>& others, int from, int man) {
    std::set<std::pair<int, int>> seen{{from, man}};
    std::vector<std::pair<int, int>> queue{{from, man}};
    for (size_t head = 0; head < queue.size(); ++head) {
        const auto [box, at] = queue[head];
        for (int d = 0; d < strong::DIRS; ++d) {
            const int step = at + level.step[d];
            if (level.wall[step] || others[step]) continue;
            std::pair<int, int> next{box, step};
            if (step == box) {
                const int ahead = box + level.step[d];
                if (level.wall[ahead] || others[ahead] || level.dead[ahead]) continue;
                next = {ahead, step};
            }
            if (seen.insert(next).second) queue.push_back(next);
        }
    }
    return seen;
}

// Plays the pushes back one at a time, the box `other` standing still: the man must walk
// to each push, and at the end to the square asked for.
bool Legal(const TinyLevel& tiny, int other, int man, int from, const std::vector<int>& squares,
           int endMan) {
    std::vector<char> area;
    int box = from;
    for (int next : squares) {
        SmallestReach(tiny.tiny, {other, box}, man, &area);
        if (!area[2 * box - next] || tiny.level.dead[next]) return false;
        man = box;
        box = next;
    }
    SmallestReach(tiny.tiny, {other, box}, man, &area);
    return endMan < 0 || area[endMan];
}

// Calls f(other, from, man, others) for every square of a standing box, the box to move
// and the man, all apart, `others` marking the standing box; stops at a fatal failure.
template <class F>
void ForEveryStart(const TinyLevel& tiny, F f) {
    for (int other : tiny.floor)
        for (int from : tiny.floor) {
            if (from == other) continue;
            for (int man : tiny.floor) {
                if (man == other || man == from) continue;
                std::vector<uint8_t> others(tiny.level.squares, 0);
                others[other] = 1;
                f(other, from, man, others);
                if (testing::Test::HasFatalFailure()) return;
            }
        }
}

// For every box, other box, man and target square, and every end square of the man or
// none, the box path is found exactly when one exists and plays back legally.
TEST(BoxPathTest, FindsExactlyThePathsThatExistAndEachIsLegal) {
    const TinyLevel tiny = ReadTinyLevel(JUNCTIONS);
    const strong::Level& level = tiny.level;
    strong::BoxPath mover(level);
    std::vector<uint8_t> boxAt(level.squares, 0);
    std::vector<int> squares;
    int found = 0;
    ForEveryStart(tiny, [&](int other, int from, int man, const std::vector<uint8_t>& others) {
        const auto reachable = Reachable(level, others, from, man);
        for (int to : tiny.floor) {
            if (to == from || to == other) continue;
            bool boxGetsThere = false;
            for (const auto& [box, at] : reachable) boxGetsThere |= box == to;
            for (int endMan = -1; endMan < level.squares; ++endMan) {
                if (endMan >= 0 && (level.wall[endMan] || endMan == other || endMan == to))
                    continue;
                const bool exists = endMan < 0 ? boxGetsThere : reachable.count({to, endMan}) > 0;
                boxAt.assign(level.squares, 0);
                boxAt[other] = boxAt[from] = 1;
                const bool got = mover.Find(boxAt.data(), man, from, to, endMan, squares);
                ASSERT_EQ(got, exists) << "from " << from << " to " << to << " man " << man
                                       << " end " << endMan << " box " << other;
                // Told the boxes instead of finding them, the same answer.
                const uint16_t boxes[2] = {static_cast<uint16_t>(std::min(other, from)),
                                           static_cast<uint16_t>(std::max(other, from))};
                std::vector<int> listed;
                ASSERT_EQ(mover.Find(boxAt.data(), man, from, to, endMan, listed, boxes, 2), got);
                ASSERT_EQ(listed, squares) << "from " << from << " to " << to << " man " << man;
                if (!got) continue;
                ++found;
                ASSERT_TRUE(Legal(tiny, other, man, from, squares, endMan))
                    << "from " << from << " to " << to << " man " << man << " end " << endMan
                    << " box " << other;
            }
        }
    });
    EXPECT_GT(found, 0);
}

// The destinations of a box are every square it can reach, once for each separate
// man's area round it there, with the man behind the last push standing in that area,
// and the pushes of the shortest way.
TEST(BoxPathTest, DestinationsAreEveryPlaceTheBoxCanReachOncePerManArea) {
    const TinyLevel tiny = ReadTinyLevel(JUNCTIONS);
    const strong::Level& level = tiny.level;
    strong::BoxPath mover(level);
    std::vector<uint8_t> boxAt(level.squares, 0);
    std::vector<int> squares;
    std::vector<strong::BoxPath::Destination> got;
    int places = 0;
    ForEveryStart(tiny, [&](int other, int from, int man, const std::vector<uint8_t>& others) {
        // (box square, smallest square of the man's area) the box can get to.
        std::set<std::pair<int, int>> expected;
        for (const auto& [box, at] : Reachable(level, others, from, man))
            if (box != from)
                expected.insert({box, SmallestReach(tiny.tiny, {other, box}, at, nullptr)});
        boxAt.assign(level.squares, 0);
        boxAt[other] = boxAt[from] = 1;
        std::vector<char> area;
        SmallestReach(tiny.tiny, {other, from}, man, &area);
        strong::Marks manArea(level.squares);
        manArea.Next();
        for (int s = 0; s < level.squares; ++s)
            if (area[s]) manArea.Mark(s);
        const uint16_t held[] = {static_cast<uint16_t>(other), static_cast<uint16_t>(from)};
        mover.Hold(held, 2);
        mover.Destinations(boxAt.data(), manArea, strong::Square(from), got);
        mover.Release();
        std::set<std::pair<int, int>> listed;
        for (const strong::BoxPath::Destination& m : got) {
            const int to = m.to.Index(), behind = m.behind.Index();
            const int area = SmallestReach(tiny.tiny, {other, to}, behind, nullptr);
            ASSERT_TRUE(listed.insert({to, area}).second) << "listed twice: " << to;
            ASSERT_TRUE(mover.Find(boxAt.data(), man, from, to, behind, squares));
            ASSERT_EQ(m.pushes, static_cast<int>(squares.size())) << "to " << to;
        }
        ASSERT_EQ(listed, expected) << "from " << from << " man " << man << " box " << other;
        places += static_cast<int>(listed.size());
    });
    EXPECT_GT(places, 0);
}

}  // namespace
}  // namespace hm
