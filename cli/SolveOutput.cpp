/*
 * Turns a solver's answer, a row of board states, into the letters of the man's steps, and
 * supplies the message and JSON quoting for reporting it. AnswerToLurd compares each state with
 * the one before to find the moved box, lets a breadth-first search walk the man behind it, then
 * adds the push letters. The man's square is carried from step to step, because the next walk
 * starts where the last push left him.
 */
#include "cli/SolveOutput.h"

#include <cstdio>

#include "framework/Language.h"

namespace hm::cli {

namespace {

// The four tables share one index: 0 left, 1 down, 2 right, 3 up, with y growing downwards. The
// search tries directions in this order, so reordering the tables changes which of several equally
// short walks is written.
constexpr int DX[4] = {-1, 0, 1, 0};
constexpr int DY[4] = {0, 1, 0, -1};
constexpr char WALK[4] = {'l', 'd', 'r', 'u'};
constexpr char PUSH[4] = {'L', 'D', 'R', 'U'};

// Squares outside the level count as blocked, which keeps the search from stepping off the board.
bool Blocks(const GBoard& board, int x, int y) {
    if (!IsInsideLevel(x, y)) return true;
    uint8_t cell = board.At(x, y);
    return (cell & 0x0F) == CELL_WALL || IsPlainBox(cell);
}

// Appends the letters of a shortest walk; false when the target cannot be reached.
bool Walk(const GBoard& board, int fromX, int fromY, int toX, int toY, std::string& text) {
    // A man already in place needs no letters, and this counts as success.
    if (fromX == toX && fromY == toY) return true;
    // Static arrays are shared by all calls, so previous must be refilled each time and two
    // threads must not walk at once.
    static int previous[MAX_SQUARES];
    static int queue[MAX_SQUARES];
    for (int i = 0; i < MAX_SQUARES; ++i) previous[i] = -1;
    int head = 0, tail = 0;
    const int start = fromY * MAX_SIZE + fromX;
    const int target = toY * MAX_SIZE + toX;
    queue[tail++] = start;
    // The start is its own predecessor. That marks it as visited, since -1 means not reached, and
    // gives the way back its end.
    previous[start] = start;
    while (head < tail && previous[target] < 0) {
        int square = queue[head++];
        int x = square % MAX_SIZE, y = square / MAX_SIZE;
        for (int d = 0; d < 4; ++d) {
            int nx = x + DX[d], ny = y + DY[d];
            if (Blocks(board, nx, ny)) continue;
            int next = ny * MAX_SIZE + nx;
            // A square is queued once only, so the queue cannot outgrow the board, and the first
            // way found to it is a shortest one.
            if (previous[next] >= 0) continue;
            previous[next] = square;
            queue[tail++] = next;
        }
    }
    if (previous[target] < 0) return false;
    std::string reversed;
    // Follows the predecessors from the target to the start, which yields the letters last step
    // first; they are appended in reverse.
    for (int square = target; square != start; square = previous[square]) {
        int before = previous[square];
        int dx = square % MAX_SIZE - before % MAX_SIZE;
        int dy = square / MAX_SIZE - before / MAX_SIZE;
        for (int d = 0; d < 4; ++d)
            if (DX[d] == dx && DY[d] == dy) reversed += WALK[d];
    }
    text.append(reversed.rbegin(), reversed.rend());
    return true;
}

}  // namespace

// A box going from (3,2) to (5,2) gives dx = 1 and d = 2: the man walks to (2,2), "RR" is added,
// and he ends on (4,2), beside the box.
AnswerText AnswerToLurd(const BoardArray& answer, int manX, int manY) {
    AnswerText result;
    int x = manX, y = manY;
    for (int k = 1; k < answer.GetSize(); ++k) {
        const GBoard& before = answer.GetAt(k - 1);
        MovedBox moved = FindMovedBox(before, answer.GetAt(k));
        if (!moved.IsStraightSingleMove()) return result;
        int dx = (moved.tx > moved.sx) - (moved.tx < moved.sx);
        int dy = (moved.ty > moved.sy) - (moved.ty < moved.sy);
        // The search for d ends because a straight move has exactly one of dx and dy different
        // from 0.
        int d = 0;
        while (DX[d] != dx || DY[d] != dy) ++d;
        // Walk appends straight to the result, so the growth of the text is the number of walking
        // moves. A failed walk appends nothing, and the text keeps the steps before it.
        size_t walked = result.lurd.size();
        if (!Walk(before, x, y, moved.sx - dx, moved.sy - dy, result.lurd)) return result;
        result.moves += static_cast<int>(result.lurd.size() - walked);
        int length = std::abs(moved.tx - moved.sx) + std::abs(moved.ty - moved.sy);
        result.lurd.append(static_cast<size_t>(length), PUSH[d]);
        result.pushes += length;
        result.moves += length;
        x = moved.tx - dx;
        y = moved.ty - dy;
    }
    // Also reached when the answer has no second state: the text is then empty but complete.
    result.complete = true;
    return result;
}

std::string SolveResultMessage(int code) {
    switch (code) {
        case 0:
            return {};
        case -99:
            return Pick("Out of memory. Please save and then restart the program.",
                        "内存已经耗尽。请保存游戏并重新启动程序。");
        case 10:
            return Pick("Proved no solution.", "证明无解。");
        case 11:
            return Pick("Solving failed.", "搜索状态数已经超过设定，但仍然未找到解答。");
        case 12:
            return Pick("Solving interrupted.", "求解被中断。");
        case 84:
            return Pick("The game field is not enclosed by wall.",
                        "仓库场地没有被封闭的墙所包围。");
        case 85:
            return Pick("No people or more than one peolple.", "没有人或者多于一个人。");
        case 86:
            return Pick("The number of boxes and destination is not equal.",
                        "箱子个数和目标个数不相等。");
        case 87:
            return Pick("Destination hasn't been set.", "没有设定目标点。");
        default:
            return Format(Pick("Unknown return value: %d, please report to author.",
                               "未知的返回码: %d, 请向作者报告错误。"),
                          code);
    }
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

}  // namespace hm::cli
