#include "strongsolver/Assignment.h"

#include <algorithm>

namespace hm::strong {

Assignment::Assignment(int size)
    : n_(size),
      u_(size + 1),
      v_(size + 1),
      minv_(size + 1),
      p_(size + 1),
      way_(size + 1),
      used_(size + 1) {}

int64_t Assignment::Solve(const int64_t* cost) {
    const int n = n_;
    constexpr int64_t INF = int64_t{1} << 60;
    std::fill(u_.begin(), u_.end(), 0);
    std::fill(v_.begin(), v_.end(), 0);
    std::fill(p_.begin(), p_.end(), 0);
    // Rows are boxes, columns goals, both counted from 1; column 0 is the free start.
    for (int i = 1; i <= n; ++i) {
        p_[0] = i;
        int j0 = 0;
        std::fill(minv_.begin(), minv_.end(), INF);
        std::fill(used_.begin(), used_.end(), 0);
        do {
            used_[j0] = 1;
            const int i0 = p_[j0];
            int64_t delta = INF;
            int j1 = 0;
            const int64_t* row = cost + static_cast<size_t>(i0 - 1) * n;
            for (int j = 1; j <= n; ++j) {
                if (used_[j]) continue;
                const int64_t current = row[j - 1] - u_[i0] - v_[j];
                if (current < minv_[j]) {
                    minv_[j] = current;
                    way_[j] = j0;
                }
                if (minv_[j] < delta) {
                    delta = minv_[j];
                    j1 = j;
                }
            }
            for (int j = 0; j <= n; ++j) {
                if (used_[j]) {
                    u_[p_[j]] += delta;
                    v_[j] -= delta;
                } else {
                    minv_[j] -= delta;
                }
            }
            j0 = j1;
        } while (p_[j0] != 0);
        do {
            const int j1 = way_[j0];
            p_[j0] = p_[j1];
            j0 = j1;
        } while (j0 != 0);
    }
    int64_t total = 0;
    for (int j = 1; j <= n; ++j) total += cost[static_cast<size_t>(p_[j] - 1) * n + (j - 1)];
    return total;
}

}  // namespace hm::strong
