#include "document/PlaySession.h"

#include <cctype>

#include "document/Lurd.h"

namespace hm {

namespace {

struct Direction {
    int dx, dy;
};

// The direction of a letter; {0, 0} for any other character.
Direction DirectionOf(char letter) {
    switch (std::tolower(static_cast<unsigned char>(letter))) {
        case 'l':
            return {-1, 0};
        case 'r':
            return {1, 0};
        case 'u':
            return {0, -1};
        case 'd':
            return {0, 1};
        default:
            return {0, 0};
    }
}

}  // namespace

void PlaySession::Start(const GBoard& start) {
    position_.CopyFrom(start);
    letters_.clear();
    undone_.clear();
    pushes_ = 0;
}

bool PlaySession::IsSolved() const {
    bool anyBox = false;
    for (int y = 0; y < BoardHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x) {
            const uint8_t cell = position_.At(x, y);
            if (IsPlainBox(cell) && (cell & CELL_GOAL) == 0) return false;
            if (IsPlainBox(cell)) anyBox = true;
        }
    return anyBox;
}

int PlaySession::Step(char letter) {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    const int result = StepLurd(position_, lower);
    if (result == STEP_REFUSED) return result;
    if (result == STEP_PUSHED) {
        letters_ += static_cast<char>(std::toupper(static_cast<unsigned char>(lower)));
        ++pushes_;
    } else {
        letters_ += lower;
    }
    undone_.clear();
    return result;
}

int PlaySession::Click(int x, int y) {
    if (!IsInsideLevel(x, y) || !position_.HasMan()) return 0;
    const int dx = x - position_.manX, dy = y - position_.manY;
    if (IsPlainBox(position_.At(x, y))) {
        // Only the box right next to the man moves, one square on.
        const char letter = dx == -1 && dy == 0   ? 'l'
                            : dx == 1 && dy == 0  ? 'r'
                            : dx == 0 && dy == -1 ? 'u'
                            : dx == 0 && dy == 1  ? 'd'
                                                  : '\0';
        return letter != '\0' && Step(letter) != STEP_REFUSED ? 1 : 0;
    }
    std::string walk;
    FindWalk(position_, position_.manX, position_.manY, x, y, walk);
    int made = 0;
    for (char letter : walk)
        if (Step(letter) != STEP_REFUSED) ++made;
    return made;
}

void PlaySession::Undo() {
    if (letters_.empty()) return;
    const char letter = letters_.back();
    const Direction d = DirectionOf(letter);
    const int mx = position_.manX, my = position_.manY;
    // The man steps back; after a push the box follows him onto his square.
    position_.At(mx, my) &= static_cast<uint8_t>(~CELL_MAN);
    if (std::isupper(static_cast<unsigned char>(letter))) {
        position_.At(mx + d.dx, my + d.dy) &= static_cast<uint8_t>(~CELL_BOX);
        position_.At(mx, my) |= CELL_BOX;
        --pushes_;
    }
    position_.manX = mx - d.dx;
    position_.manY = my - d.dy;
    position_.At(position_.manX, position_.manY) |= CELL_MAN;
    letters_.pop_back();
    undone_ += letter;
}

void PlaySession::Redo() {
    if (undone_.empty()) return;
    const char letter = undone_.back();
    std::string rest = undone_;
    rest.pop_back();
    // The step was made from this very position before, so it succeeds again.
    if (Step(letter) != STEP_REFUSED) undone_ = std::move(rest);
}

}  // namespace hm
