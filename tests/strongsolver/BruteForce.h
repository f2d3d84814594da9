#pragma once
// A brute-force solver for tiny levels: every push, no pruning, the man's area reduced
// to its smallest square. The reference the strong solver's prunings must agree with.

#include <algorithm>
#include <deque>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "board/Board.h"
#include "board/Xsb.h"
#include "strongsolver/Level.h"

namespace hm::brute {

// A level of the tests from its XSB text, in editing form.
inline GBoard ReadLevel(const std::string& xsb) {
    std::istringstream in(xsb);
    GBoard board;
    EXPECT_EQ(ReadXsb(in, board), XSB_OK) << xsb;
    TakeManFromCells(board);
    return board;
}

struct Tiny {
    int w = 0, h = 0;
    std::vector<char> wall, goal;
};

inline int SmallestReach(const Tiny& t, const std::set<int>& boxes, int man,
                         std::vector<char>* area) {
    std::vector<char> seen(t.w * t.h, 0);
    std::vector<int> stack{man};
    seen[man] = 1;
    int smallest = man;
    while (!stack.empty()) {
        int s = stack.back();
        stack.pop_back();
        smallest = std::min(smallest, s);
        for (int d : {-1, 1, -t.w, t.w}) {
            int n = s + d;
            if (t.wall[n] || boxes.count(n) || seen[n]) continue;
            seen[n] = 1;
            stack.push_back(n);
        }
    }
    if (area) *area = seen;
    return smallest;
}

// Every position that pushes reach from the start, no pruning, the man reduced to his
// area's smallest square, breadth first: `visit(boxes)` sees each once, and returning
// true from it ends the walk (then true is returned).
template <class Visit>
bool BrutePushWalk(const Tiny& t, const std::set<int>& start, int man, Visit visit,
                   std::set<std::pair<std::set<int>, int>>* reached = nullptr) {
    using Key = std::pair<std::set<int>, int>;
    std::set<Key> seen;
    std::deque<Key> queue;
    Key root{start, SmallestReach(t, start, man, nullptr)};
    seen.insert(root);
    queue.push_back(root);
    bool stopped = false;
    while (!queue.empty()) {
        Key k = queue.front();
        queue.pop_front();
        if ((stopped = visit(k.first))) break;
        std::vector<char> area;
        SmallestReach(t, k.first, k.second, &area);
        for (int b : k.first)
            for (int d : {-1, 1, -t.w, t.w}) {
                int to = b + d;
                if (!area[b - d] || t.wall[to] || k.first.count(to)) continue;
                std::set<int> next = k.first;
                next.erase(b);
                next.insert(to);
                Key child{next, SmallestReach(t, next, b, nullptr)};
                if (seen.insert(child).second) queue.push_back(child);
            }
    }
    if (reached) *reached = std::move(seen);
    return stopped;
}

inline bool BruteSolvable(const Tiny& t, const std::set<int>& start, int man) {
    return BrutePushWalk(t, start, man, [&](const std::set<int>& boxes) {
        bool solved = true;
        for (int b : boxes) solved = solved && t.goal[b];
        return solved;
    });
}

// The walls and goals of a layout (its boxes and man ignored); the rows and columns on
// the border count as outside. `floor` gets the other squares.
inline Tiny TinyFromBoard(const GBoard& shape, int width, int height, std::vector<int>& floor) {
    Tiny t;
    t.w = width;
    t.h = height;
    t.wall.assign(t.w * t.h, 0);
    t.goal.assign(t.w * t.h, 0);
    floor.clear();
    for (int s = 0; s < t.w * t.h; ++s) {
        const uint8_t cell = shape.At(s % t.w, s / t.w);
        const int x = s % t.w, y = s / t.w;
        t.wall[s] = cell == CELL_WALL || x == 0 || y == 0 || x == t.w - 1 || y == t.h - 1;
        t.goal[s] = (cell & CELL_GOAL) != 0;
        if (!t.wall[s]) floor.push_back(s);
    }
    return t;
}

// Every way to put `count` boxes on the listed floor squares.
inline std::vector<std::set<int>> Placements(const std::vector<int>& floor, int count) {
    std::vector<std::set<int>> placements;
    std::vector<int> chosen;
    auto place = [&](auto&& self, size_t from) -> void {
        if (static_cast<int>(chosen.size()) == count) {
            placements.emplace_back(chosen.begin(), chosen.end());
            return;
        }
        for (size_t i = from; i < floor.size(); ++i) {
            chosen.push_back(floor[i]);
            self(self, i + 1);
            chosen.pop_back();
        }
    };
    place(place, 0);
    return placements;
}

// A tiny level from XSB text, as the strong solver reads it and as brute force does.
struct TinyLevel {
    strong::Level level;
    Tiny tiny;
    std::vector<int> floor;
};

inline TinyLevel ReadTinyLevel(const std::string& layout) {
    std::istringstream in(layout);
    GBoard board;
    EXPECT_EQ(ReadXsb(in, board), XSB_OK) << layout;
    TakeManFromCells(board);
    TinyLevel tiny;
    EXPECT_EQ(tiny.level.Read(board, BoardWidth, BoardHeight), 0) << layout;
    tiny.tiny = TinyFromBoard(board, BoardWidth, BoardHeight, tiny.floor);
    return tiny;
}

// The level's start squares, one flag per square.
inline std::vector<uint8_t> StartSquares(const strong::Level& level) {
    std::vector<uint8_t> start(level.squares, 0);
    for (int s : level.startBoxes) start[s] = 1;
    return start;
}

// Every placement of the level's box count, every square of the man, each box taken as
// the one just pulled: `dead(boxAt, pulled, man)` judges the position (boxAt marks the
// placement), and whenever it calls one dead, no sequence of pulls may lead from it back
// to the start position. A pull is a push played backwards, so those positions are
// exactly the ones the start reaches by pushes (every push, no pruning, the man reduced
// to his area's smallest square). Returns how many positions it called dead.
template <class Dead>
int CheckPullVerdicts(const TinyLevel& tiny, const std::string& layout, Dead dead) {
    const strong::Level& level = tiny.level;
    const std::set<int> start(level.startBoxes.begin(), level.startBoxes.end());
    std::set<std::pair<std::set<int>, int>> alive;
    BrutePushWalk(
        tiny.tiny, start, level.startMan, [](const std::set<int>&) { return false; }, &alive);
    std::vector<uint8_t> boxAt(level.squares, 0);
    int called = 0;
    for (const std::set<int>& boxes : Placements(tiny.floor, level.boxCount)) {
        for (int b : boxes) boxAt[b] = 1;
        for (int man : tiny.floor) {
            if (boxes.count(man)) continue;
            for (int pulled : boxes) {
                if (!dead(boxAt.data(), strong::Square(pulled), strong::Square(man))) continue;
                ++called;
                const int smallest = SmallestReach(tiny.tiny, boxes, man, nullptr);
                EXPECT_FALSE(alive.count({boxes, smallest}))
                    << layout << "position that pulls take back to the start called dead: "
                    << "boxes at " << *boxes.begin() << "..., man at " << man << ", pulled "
                    << pulled;
            }
        }
        for (int b : boxes) boxAt[b] = 0;
    }
    return called;
}

}  // namespace hm::brute
