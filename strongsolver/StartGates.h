#pragma once
// Start squares that gate others: walled up, such a square leaves some start squares
// where no box pulled from the goals can get (it is their only way in, or the only one
// a box can be pulled through). The backward search fills start squares; a box pulled
// onto a gate while the squares behind it still lack boxes has come too early, and must
// be pulled away again before the start position can be reached. The backward search
// by cells keeps such positions apart, so that they do not crowd out the positions
// that fill the rooms behind their gates first.

#include <cstdint>
#include <vector>

#include "strongsolver/Level.h"

namespace hm::strong {

class StartGates {
public:
    explicit StartGates(const Level& level);

    bool Any() const { return !gates_.empty(); }
    // True when a gate holds a box while the squares it shuts off hold fewer boxes than
    // start squares. `boxAt` marks the boxes, `boxes` lists their squares.
    bool Early(const uint8_t* boxAt, const uint16_t* boxes, int count) const;

private:
    struct Gate {
        int square;
        std::vector<uint8_t> shut;  // per square: out of a pulled box's reach behind the gate
        int starts;                 // start squares among them
    };
    std::vector<Gate> gates_;
};

}  // namespace hm::strong
