#include "document/Lurd.h"

#include "solver4/SolverState.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "document/LurdCheck.h"
#include "solver4/ResultCodes.h"
#include "solver4/SearchCore.h"

namespace hm {

namespace {

// Directions in the walk's expansion order: left, down, right, up.
constexpr int DX[4] = {-1, 0, 1, 0};
constexpr int DY[4] = {0, 1, 0, -1};
constexpr char WALK_LETTER[4] = {'l', 'd', 'r', 'u'};

bool DirectionOf(char letter, int& dx, int& dy) {
    switch (letter) {
        case 'l':
        case 'L':
            dx = -1, dy = 0;
            return true;
        case 'r':
        case 'R':
            dx = 1, dy = 0;
            return true;
        case 'u':
        case 'U':
            dx = 0, dy = -1;
            return true;
        case 'd':
        case 'D':
            dx = 0, dy = 1;
            return true;
        default:
            return false;
    }
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

void FindWalk(const GBoard& state, int fromX, int fromY, int toX, int toY, std::string& text) {
    if (!IsInsideLevel(fromX, fromY) || !IsInsideLevel(toX, toY)) return;
    if (fromX == toX && fromY == toY) return;

    // Parent links double as the visited map (-1 = not visited).
    std::array<int16_t, MAX_SQUARES> parent;
    std::array<char, MAX_SQUARES> letter;
    std::array<int16_t, MAX_SQUARES> queue;
    parent.fill(-1);

    // The start square, visited, first in the queue.
    const int start = fromY * MAX_SIZE + fromX;
    const int target = toY * MAX_SIZE + toX;
    parent[start] = static_cast<int16_t>(start);
    int head = 0;
    int tail = 0;
    queue[tail++] = static_cast<int16_t>(start);

    // Breadth first until the target is taken from the queue.
    bool found = false;
    while (head < tail) {
        int square = queue[head++];
        if (square == target) {
            found = true;
            break;
        }
        int x = square % MAX_SIZE;
        int y = square / MAX_SIZE;
        for (int d = 0; d < 4; ++d) {
            int nx = x + DX[d];
            int ny = y + DY[d];
            if (!IsInsideLevel(nx, ny) || BlocksWalking(state.At(nx, ny))) continue;
            int next = ny * MAX_SIZE + nx;
            if (parent[next] >= 0) continue;
            parent[next] = static_cast<int16_t>(square);
            letter[next] = WALK_LETTER[d];
            queue[tail++] = static_cast<int16_t>(next);
        }
    }
    if (!found) return;

    // Follow the parents back and append the letters in walking order.
    std::string walk;
    for (int square = target; square != start; square = parent[square])
        walk.push_back(letter[square]);
    text.append(walk.rbegin(), walk.rend());
}

LurdText BuildLurd(const BoardArray& answer, int manX, int manY) {
    LurdText result;
    int mx = manX;
    int my = manY;
    for (int i = 0; i + 1 < answer.GetSize(); ++i) {
        const GBoard& state = answer.GetAt(i);
        MovedBox moved = FindMovedBox(state, answer.GetAt(i + 1));
        if (!moved.IsStraightSingleMove()) {
            if (result.badStep == 0) result.badStep = i + 1;
            continue;
        }
        const int sx = moved.sx, sy = moved.sy, tx = moved.tx, ty = moved.ty;
        char push;
        int length, walkX, walkY, afterX, afterY;
        if (sx == tx) {
            if (sy < ty) {
                push = 'D', length = ty - sy;
                walkX = sx, walkY = sy - 1, afterX = sx, afterY = ty - 1;
            } else {
                push = 'U', length = sy - ty;
                walkX = sx, walkY = sy + 1, afterX = sx, afterY = ty + 1;
            }
        } else if (sx < tx) {
            push = 'R', length = tx - sx;
            walkX = sx - 1, walkY = sy, afterX = tx - 1, afterY = sy;
        } else {
            push = 'L', length = sx - tx;
            walkX = sx + 1, walkY = sy, afterX = tx + 1, afterY = sy;
        }
        FindWalk(state, mx, my, walkX, walkY, result.text);
        result.text.append(static_cast<size_t>(length), push);
        result.pushes += length;
        mx = afterX;
        my = afterY;
    }
    result.moves = static_cast<int>(result.text.size());
    return result;
}

int StepLurd(GBoard& board, char letter) {
    int dx, dy;
    if (!DirectionOf(letter, dx, dy)) return STEP_REFUSED;
    if (!board.HasMan()) return STEP_REFUSED;
    const int nx = board.manX + dx, ny = board.manY + dy;
    const int bx = nx + dx, by = ny + dy;
    auto cellAt = [&](int x, int y) -> uint8_t {
        return IsInsideLevel(x, y) ? board.At(x, y) : CELL_WALL;
    };
    uint8_t next = cellAt(nx, ny);
    if (IsWall(next)) return STEP_REFUSED;
    if (!HasManOrBox(next)) {
        board.At(board.manX, board.manY) &= static_cast<uint8_t>(~CELL_MAN);
        board.manX = nx, board.manY = ny;
        board.At(nx, ny) |= CELL_MAN;
        return STEP_MOVED;
    }
    uint8_t beyond = cellAt(bx, by);
    if (IsWall(beyond) || IsPlainBox(beyond)) return STEP_REFUSED;
    board.At(board.manX, board.manY) &= static_cast<uint8_t>(~CELL_MAN);
    board.manX = nx, board.manY = ny;
    board.At(nx, ny) = static_cast<uint8_t>((board.At(nx, ny) & ~CELL_BOX) | CELL_MAN);
    board.At(bx, by) |= CELL_BOX;
    return STEP_PUSHED;
}

namespace {

// The bytes an answer of `states` boards may take while it is built: the array grows by
// copying, so for a moment it holds its boards twice.
size_t AnswerBuildBytes(size_t states) {
    return 2 * (states + 1024) * sizeof(GBoard);
}

// Replays a text from `start` (a validated level) on `work`, calling `onPush` after
// every step that pushed a box; the code is LURD_OK or LURD_BAD_CHAR, the solved check
// left to the caller.
template <class OnPush>
ReplayResult ReplaySteps(const GBoard& start, std::string_view text, GBoard& work, OnPush onPush) {
    ReplayResult result;
    work.CopyFrom(start);
    // One step per letter.
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (IsBlank(c)) continue;
        int step = StepLurd(work, c);
        if (step == STEP_REFUSED) {
            result.code = LURD_BAD_CHAR;
            result.position = static_cast<int>(i);
            return result;
        }
        ++result.moves;
        if (step == STEP_PUSHED) {
            ++result.pushes;
            onPush();
        }
    }
    return result;
}

// LURD_UNSOLVED when some goal of the replayed position holds no box, else LURD_OK.
int SolvedCode(const GBoard& work) {
    for (int y = 0; y < BoardHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x)
            if ((work.At(x, y) & CELL_GOAL) != 0 && !IsPlainBox(work.At(x, y)))
                return LURD_UNSOLVED;
    return LURD_OK;
}

}  // namespace

void AddAnswerState(BoardArray& answer, const GBoard& state) {
    // The budget is read every 1024 states: it asks the system for its memory size.
    const size_t states = static_cast<size_t>(answer.GetSize());
    if (states % 1024 == 0) MemoryBudget::Instance().Check(AnswerBuildBytes(states));
    answer.Add(state);
}

bool AnswerFitsMemory(int64_t states) {
    const MemoryBudget& budget = MemoryBudget::Instance();
    if (states < 0) return true;
    const int64_t room = budget.Limit() - budget.Used();
    // Past the room the count itself could overflow; such an answer never fits.
    if (static_cast<uint64_t>(states) > static_cast<uint64_t>(room) / sizeof(GBoard)) return false;
    return static_cast<int64_t>(AnswerBuildBytes(static_cast<size_t>(states))) <= room;
}

ReplayResult ReplayLurd(BoardArray& answer, const GBoard& start, std::string_view text) {
    answer.RemoveAll();
    // The level must pass the same checks as for solving.
    if (int setup = SolverSetup(start); setup != 0) {
        ReplayResult refused;
        refused.code = setup;
        return refused;
    }
    // The start state, then one state after every single push.
    AddAnswerState(answer, start);
    GBoard work;
    ReplayResult result = ReplaySteps(start, text, work, [&] { AddAnswerState(answer, work); });
    if (result.code != LURD_OK) return result;
    // Every state into man-region form.
    for (int i = 0; i < answer.GetSize(); ++i) answer.GetAt(i).Normalize();
    result.code = SolvedCode(work);
    return result;
}

ReplayResult CheckLurd(const GBoard& start, std::string_view letters, const PushSink& onPush) {
    if (int setup = SolverSetup(start); setup != 0) {
        ReplayResult refused;
        refused.code = setup;
        return refused;
    }
    GBoard work;
    ReplayResult result = ReplaySteps(start, letters, work, [&] {
        if (onPush) onPush(work);
    });
    if (result.code == LURD_OK) result.code = SolvedCode(work);
    return result;
}

ReplayResult CountLurd(const GBoard& start, std::string_view text) {
    return CheckLurd(start, text);
}

bool IsRunLength(std::string_view text) {
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == '(' || c == ')') return true;
    return false;
}

namespace {

// A recursive-descent expander over groups; `depth` bounds the nesting.
class RunLengthExpander {
public:
    explicit RunLengthExpander(std::string_view text) : text_(text) {}

    bool Run(std::string& out, std::string& error) {
        std::string result;
        if (!Sequence(result, 0, error)) return false;
        if (pos_ < text_.size())  // only a stray ')' stops a top-level sequence
            return Fail(error, "unbalanced parentheses: ')' without '('", pos_);
        out = std::move(result);
        return true;
    }

    // Where the last failure was found (index from 0 into the text).
    size_t ErrorPosition() const { return errorAt_; }

private:
    static constexpr int MAX_DEPTH = 100;

    bool Sequence(std::string& out, int depth, std::string& error) {
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (IsBlank(c)) {
                ++pos_;
                continue;
            }
            if (c == ')') return true;
            size_t itemStart = pos_;
            uint64_t count = 1;
            if (c >= '0' && c <= '9') {
                count = 0;
                while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
                    count = count * 10 + static_cast<uint64_t>(text_[pos_] - '0');
                    if (count > MAX_EXPANDED_LURD) return Fail(error, "count too large", itemStart);
                    ++pos_;
                }
                if (count == 0) return Fail(error, "count of 0", itemStart);
                if (pos_ >= text_.size() || IsBlank(text_[pos_]) || text_[pos_] == ')' ||
                    (text_[pos_] >= '0' && text_[pos_] <= '9'))
                    return Fail(error, "count without a letter or group", itemStart);
            }
            std::string item;
            c = text_[pos_];
            if (c == '(') {
                if (depth >= MAX_DEPTH) return Fail(error, "groups nested too deeply", pos_);
                size_t open = pos_++;
                if (!Sequence(item, depth + 1, error)) return false;
                if (pos_ >= text_.size())
                    return Fail(error, "unbalanced parentheses: '(' not closed", open);
                ++pos_;  // the ')'
            } else {
                int dx, dy;
                if (!DirectionOf(c, dx, dy))
                    return Fail(error, std::string("unexpected character '") + c + "'", pos_);
                item.push_back(c);
                ++pos_;
            }
            // An empty group adds nothing, however often it is repeated: skipping it keeps
            // a short text of many such groups from looping billions of times.
            if (item.empty()) continue;
            if (item.size() * count + out.size() > MAX_EXPANDED_LURD)
                return Fail(error, "the expanded text is too long", itemStart);
            if (item.size() == 1)
                out.append(count, item[0]);
            else
                for (uint64_t i = 0; i < count; ++i) out += item;
        }
        return true;
    }

    bool Fail(std::string& error, const std::string& what, size_t at) {
        errorAt_ = std::min(at, text_.empty() ? 0 : text_.size() - 1);
        error = what + " at character " + std::to_string(errorAt_ + 1);
        return false;
    }

    std::string_view text_;
    size_t pos_ = 0;
    size_t errorAt_ = 0;
};

// Walks well-formed run-length text without expanding it, to find which character of
// the text produced a letter of the expansion.
class RunLengthLocator {
public:
    explicit RunLengthLocator(std::string_view text) : text_(text) {}

    // The position of the text's character that gives letter `index` of the expansion.
    size_t Locate(size_t index) {
        size_t pos = 0;
        return LocateIn(pos, index);
    }

private:
    // Reads the count in front of an item at `pos` (1 without one) and moves past it.
    uint64_t Count(size_t& pos) const {
        uint64_t count = 0;
        bool digits = false;
        while (pos < text_.size() && text_[pos] >= '0' && text_[pos] <= '9') {
            count = count * 10 + static_cast<uint64_t>(text_[pos] - '0');
            digits = true;
            ++pos;
        }
        return digits ? count : 1;
    }

    // The letters one repetition of the sequence starting at `pos` expands to; `pos`
    // ends on its closing parenthesis or the end of the text.
    uint64_t Length(size_t& pos) const {
        uint64_t total = 0;
        while (pos < text_.size() && text_[pos] != ')') {
            if (IsBlank(text_[pos])) {
                ++pos;
                continue;
            }
            const uint64_t count = Count(pos);
            uint64_t length = 1;
            if (text_[pos] == '(') {
                ++pos;
                length = Length(pos);
            }
            ++pos;  // the letter or the ')'
            total += count * length;
        }
        return total;
    }

    size_t LocateIn(size_t& pos, uint64_t index) const {
        while (pos < text_.size() && text_[pos] != ')') {
            if (IsBlank(text_[pos])) {
                ++pos;
                continue;
            }
            const uint64_t count = Count(pos);
            if (text_[pos] != '(') {
                if (index < count) return pos;
                index -= count;
                ++pos;
                continue;
            }
            size_t inner = pos + 1;
            size_t end = inner;
            const uint64_t length = Length(end);
            if (index < count * length) return LocateIn(inner, index % length);
            index -= count * length;
            pos = end + 1;
        }
        return text_.empty() ? 0 : text_.size() - 1;  // beyond the expansion
    }

    std::string_view text_;
};

}  // namespace

bool ExpandRunLength(std::string_view text, std::string& out, std::string& error) {
    return RunLengthExpander(text).Run(out, error);
}

bool ExpandLurdInput(std::string_view text, std::string& letters, size_t& errorPosition,
                     std::string& error) {
    if (!IsRunLength(text)) {
        letters.assign(text);
        return true;
    }
    RunLengthExpander expander(text);
    if (expander.Run(letters, error)) return true;
    errorPosition = expander.ErrorPosition();
    return false;
}

ReplayResult ReplayLurdInput(BoardArray& answer, const GBoard& start, std::string_view text) {
    answer.RemoveAll();
    return ReplayOnLurdInput(
        text, [&](const std::string& letters) { return ReplayLurd(answer, start, letters); });
}

ReplayResult CountLurdInput(const GBoard& start, std::string_view text) {
    return ReplayOnLurdInput(text,
                             [&](const std::string& letters) { return CountLurd(start, letters); });
}

size_t LurdInputPosition(std::string_view text, size_t letterIndex) {
    if (!IsRunLength(text)) return letterIndex;
    return RunLengthLocator(text).Locate(letterIndex);
}

}  // namespace hm
