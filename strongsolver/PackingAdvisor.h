#pragma once
// The packing advisor of the searches by feature cells: for the next goal of a goal
// area's fill order, the boxes outside the area that can be pushed all the way there
// with the other boxes where they are. A walk back from the goal over the squares a box
// could be pushed from (the square behind each push free, the man's walk between pushes
// left out) finds the candidates nearest first; the nearest CANDIDATES are then checked
// with a box-path search, the man walking round. The search takes each such move as one
// advised child: packing a box costs the search nothing, however far the box travels.

#include <cstdint>
#include <vector>

#include "strongsolver/BoxPath.h"
#include "strongsolver/GoalMacro.h"
#include "strongsolver/Level.h"
#include "strongsolver/Marks.h"

namespace hm::strong {

class PackingAdvisor {
public:
    explicit PackingAdvisor(const Level& level);

    // Checking more than the nearest two cost more time than it found moves (measured
    // on the hardest XSokoban levels).
    static constexpr int CANDIDATES = 2;

    // The squares of up to CANDIDATES boxes outside `area` from which a box could be
    // pushed to `target`, nearest first, the man's walk left out.
    const std::vector<Square>& Candidates(const GoalMacro& macro, int area, Square target,
                                          const uint8_t* boxAt);
    // The squares of the box after each push bringing it from `from` to `to`, the man
    // starting on `man` and walking round; false when there is no way. `boxes`, when
    // given, lists the boxes of `boxAt` (see BoxPath::Find).
    bool Path(uint8_t* boxAt, Square man, Square from, Square to, std::vector<int>& squares,
              const uint16_t* boxes = nullptr, int count = 0) {
        return mover_.Find(boxAt, man.Index(), from.Index(), to.Index(), -1, squares, boxes, count);
    }

private:
    const Level& level_;
    Marks seen_;
    std::vector<int> queue_;
    std::vector<Square> candidates_;
    BoxPath mover_;
};

}  // namespace hm::strong
