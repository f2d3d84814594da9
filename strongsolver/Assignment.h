#pragma once
// Minimum-cost assignment of boxes to goals (the Hungarian method with potentials): the
// smallest total of push distances when every box goes to a goal of its own. It is a
// lower bound of the pushes still needed, and when no assignment exists at all (some
// boxes can only reach the same few goals) the position is dead.
//
// The potentials it leaves (one per box, one per goal) also bound a position that
// differs in one box: keep the goals' potentials, give the moved box the smallest cost
// minus goal potential, and the sum of all potentials is still a lower bound.

#include <cstdint>
#include <vector>

namespace hm::strong {

class Assignment {
public:
    static constexpr int64_t UNREACHABLE = int64_t{1} << 40;

    explicit Assignment(int size);

    // cost[i * n + j]: box i to goal j, UNREACHABLE when it cannot get there. Returns the
    // least total, or a value of at least UNREACHABLE when no assignment avoids an
    // unreachable pair.
    int64_t Solve(const int64_t* cost);

    int64_t BoxPotential(int box) const { return u_[box + 1]; }
    int64_t GoalPotential(int goal) const { return v_[goal + 1]; }

private:
    int n_;
    std::vector<int64_t> u_, v_, minv_;
    std::vector<int> p_, way_;
    std::vector<char> used_;
};

}  // namespace hm::strong
