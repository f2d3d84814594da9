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
    reverse_ = false;
    lastBoxX_ = lastBoxY_ = -1;
}

bool PlaySession::StartReverse(const GBoard& start) {
    int boxes = 0, goals = 0;
    for (int y = 0; y < BoardHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x) {
            if (IsPlainBox(start.At(x, y))) ++boxes;
            if ((start.At(x, y) & CELL_GOAL) != 0 && !IsWall(start.At(x, y))) ++goals;
        }
    if (boxes != goals || boxes == 0 || !start.HasMan()) return false;
    Start(start);
    level_.CopyFrom(start);
    reverse_ = true;
    // The solved position: a box on every goal and nowhere else, no man yet.
    for (int y = 0; y < BoardHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x) {
            uint8_t& cell = position_.At(x, y);
            if (IsWall(cell)) continue;
            cell =
                (cell & CELL_GOAL) != 0 ? static_cast<uint8_t>(CELL_GOAL | CELL_BOX) : CELL_FLOOR;
        }
    int manX = start.manX, manY = start.manY;
    if (HasManOrBox(position_.At(manX, manY))) {
        // His start square holds a box now: the first free square beside a box.
        manX = manY = -1;
        for (int y = 0; y < BoardHeight && manX < 0; ++y)
            for (int x = 0; x < BoardWidth && manX < 0; ++x) {
                if (IsWall(position_.At(x, y)) || HasManOrBox(position_.At(x, y))) continue;
                for (const Direction d : {Direction{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                    const int bx = x + d.dx, by = y + d.dy;
                    if (IsInsideLevel(bx, by) && IsPlainBox(position_.At(bx, by))) {
                        manX = x;
                        manY = y;
                        break;
                    }
                }
            }
        if (manX < 0) {
            reverse_ = false;  // no free square beside any box: nothing to pull
            return false;
        }
    }
    position_.manX = manX;
    position_.manY = manY;
    position_.At(manX, manY) |= CELL_MAN;
    return true;
}

bool PlaySession::ReachedStart() const {
    if (!reverse_) return false;
    for (int y = 0; y < BoardHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x)
            if (IsPlainBox(position_.At(x, y)) != IsPlainBox(level_.At(x, y))) return false;
    if (position_.manX == level_.manX && position_.manY == level_.manY) return true;
    std::string walk;
    FindWalk(position_, level_.manX, level_.manY, position_.manX, position_.manY, walk);
    return !walk.empty();
}

std::string PlaySession::ForwardLurd() const {
    // From the level's start square to where the reverse game now has the man, then the
    // reverse steps backwards: a walk the other way, a pull turned into a push the
    // other way.
    std::string forward;
    FindWalk(position_, level_.manX, level_.manY, position_.manX, position_.manY, forward);
    for (auto letter = letters_.rbegin(); letter != letters_.rend(); ++letter) {
        const bool pull = std::isupper(static_cast<unsigned char>(*letter)) != 0;
        char opposite = 'l';
        switch (std::tolower(static_cast<unsigned char>(*letter))) {
            case 'l':
                opposite = 'r';
                break;
            case 'r':
                opposite = 'l';
                break;
            case 'u':
                opposite = 'd';
                break;
            default:
                opposite = 'u';
                break;
        }
        forward +=
            pull ? static_cast<char>(std::toupper(static_cast<unsigned char>(opposite))) : opposite;
    }
    return forward;
}

int PlaySession::StepBack(char lower, bool pull) {
    const Direction d = DirectionOf(lower);
    if ((d.dx == 0 && d.dy == 0) || !position_.HasMan()) return STEP_REFUSED;
    const int mx = position_.manX, my = position_.manY;
    const int tx = mx + d.dx, ty = my + d.dy;
    if (!IsInsideLevel(tx, ty) || BlocksWalking(position_.At(tx, ty))) return STEP_REFUSED;
    const int bx = mx - d.dx, by = my - d.dy;
    if (pull && !(IsInsideLevel(bx, by) && IsPlainBox(position_.At(bx, by)))) return STEP_REFUSED;
    position_.At(mx, my) &= static_cast<uint8_t>(~CELL_MAN);
    if (pull) {
        position_.At(bx, by) &= static_cast<uint8_t>(~CELL_BOX);
        position_.At(mx, my) |= CELL_BOX;
    }
    position_.manX = tx;
    position_.manY = ty;
    position_.At(tx, ty) |= CELL_MAN;
    return pull ? STEP_PUSHED : STEP_MOVED;
}

void PlaySession::NoteBox(int result) {
    lastBoxX_ = lastBoxY_ = -1;
    if (result != STEP_PUSHED || letters_.empty()) return;
    const Direction d = DirectionOf(letters_.back());
    // A push leaves the box in front of the man, a pull on the square he left.
    const int sign = reverse_ ? -1 : 1;
    lastBoxX_ = position_.manX + sign * d.dx;
    lastBoxY_ = position_.manY + sign * d.dy;
}

bool AllBoxesOnGoals(const GBoard& board) {
    bool anyBox = false;
    for (int y = 0; y < BoardHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x) {
            const uint8_t cell = board.At(x, y);
            if (IsPlainBox(cell) && (cell & CELL_GOAL) == 0) return false;
            if (IsPlainBox(cell)) anyBox = true;
        }
    return anyBox;
}

bool PlaySession::IsSolved() const {
    return !reverse_ && AllBoxesOnGoals(position_);
}

int PlaySession::Step(char letter) {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    int result = STEP_REFUSED;
    if (reverse_) {
        const Direction d = DirectionOf(lower);
        const int bx = position_.manX - d.dx, by = position_.manY - d.dy;
        result = StepBack(lower, IsInsideLevel(bx, by) && IsPlainBox(position_.At(bx, by)));
    } else {
        result = StepLurd(position_, lower);
    }
    if (result == STEP_REFUSED) return result;
    if (result == STEP_PUSHED) {
        letters_ += static_cast<char>(std::toupper(static_cast<unsigned char>(lower)));
        ++pushes_;
    } else {
        letters_ += lower;
    }
    undone_.clear();
    NoteBox(result);
    return result;
}

int PlaySession::Click(int x, int y) {
    if (!IsInsideLevel(x, y) || !position_.HasMan()) return 0;
    if (reverse_) return ClickBack(x, y);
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

int PlaySession::ClickBack(int x, int y) {
    const uint8_t cell = position_.At(x, y);
    if (BlocksWalking(cell) || (x == position_.manX && y == position_.manY)) return 0;
    if (letters_.empty()) {
        // Where the forward game ends is the player's choice: any free square.
        position_.At(position_.manX, position_.manY) &= static_cast<uint8_t>(~CELL_MAN);
        position_.manX = x;
        position_.manY = y;
        position_.At(x, y) |= CELL_MAN;
        undone_.clear();
        return 1;
    }
    std::string walk;
    FindWalk(position_, position_.manX, position_.manY, x, y, walk);
    int made = 0;
    for (char letter : walk)
        if (StepBack(letter, false) != STEP_REFUSED) {
            letters_ += letter;
            ++made;
        }
    if (made > 0) undone_.clear();
    lastBoxX_ = lastBoxY_ = -1;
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
        if (reverse_) {
            // The pulled box goes back one square the other way.
            position_.At(mx - d.dx, my - d.dy) &= static_cast<uint8_t>(~CELL_BOX);
            position_.At(mx - 2 * d.dx, my - 2 * d.dy) |= CELL_BOX;
        } else {
            position_.At(mx + d.dx, my + d.dy) &= static_cast<uint8_t>(~CELL_BOX);
            position_.At(mx, my) |= CELL_BOX;
        }
        --pushes_;
    }
    position_.manX = mx - d.dx;
    position_.manY = my - d.dy;
    position_.At(position_.manX, position_.manY) |= CELL_MAN;
    letters_.pop_back();
    undone_ += letter;
    lastBoxX_ = lastBoxY_ = -1;
}

void PlaySession::Redo() {
    if (undone_.empty()) return;
    const char letter = undone_.back();
    std::string rest = undone_;
    rest.pop_back();
    // The step was made from this very position before, so it succeeds again.
    if (!reverse_) {
        if (Step(letter) != STEP_REFUSED) undone_ = std::move(rest);
        return;
    }
    // A reverse walk stays a walk even with a box behind the man.
    const bool pull = std::isupper(static_cast<unsigned char>(letter)) != 0;
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    const int result = StepBack(lower, pull);
    if (result == STEP_REFUSED) return;
    letters_ += letter;
    if (pull) ++pushes_;
    undone_ = std::move(rest);
    NoteBox(result);
}

}  // namespace hm
