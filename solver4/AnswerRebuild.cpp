#include "solver4/AnswerRebuild.h"

#include <stdexcept>

namespace hm {

namespace {

// The fixed part of a problem cell: walls and goals stay, men and boxes go.
uint8_t FixedPart(uint8_t cell) {
    switch (cell) {
        case CELL_WALL:
            return CELL_WALL;
        case CELL_GOAL:
        case CELL_GOAL | CELL_MAN:
        case CELL_GOAL | CELL_BOX:
            return CELL_GOAL;
        default:
            return CELL_FLOOR;
    }
}

GBoard BoardOfState(const SearchState* s) {
    const SolverState& st = Solver();
    GBoard board;
    for (int y = 0; y < st.H; ++y)
        for (int x = 0; x < st.W; ++x) board.At(x, y) = FixedPart(st.problemBoard->At(x, y));
    for (int i = 0; i < Layout().boxCount; ++i) {
        int q = GetBox(s, i);
        if (q != 0) board.At(st.Column(q), st.Row(q)) |= CELL_BOX;
    }
    board.manX = st.Column(s->man);
    board.manY = st.Row(s->man);
    board.At(board.manX, board.manY) |= CELL_MAN;
    board.Normalize();
    return board;
}

bool PlainBoxAt(const GBoard& board, int x, int y) {
    return IsPlainBox(board.At(x, y));
}

int PlainBoxCount(const GBoard& board) {
    int count = 0;
    for (int y = 0; y < BoardHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x) count += PlainBoxAt(board, x, y) ? 1 : 0;
    return count;
}

}  // namespace

void BuildAnswerFromMeeting(SearchState* f, SearchState* b, BoardArray& answer) {
    // Reverse the forward chain so that it runs from the forward root to f, and
    // continue it with the parents of b (b itself is the same position as f).
    SearchState* previous = b->parent;
    SearchState* current = f;
    while (current != nullptr) {
        SearchState* next = current->parent;
        current->parent = previous;
        previous = current;
        current = next;
    }
    // `previous` is now the forward root, the head of the joined path.

    // One board per state along the path.
    answer.RemoveAll();
    for (SearchState* s = previous; s != nullptr; s = s->parent) answer.Add(BoardOfState(s));
}

void MergePhaseAnswers(const BoardArray& roomAnswer, const BoardArray& boxAreaAnswer,
                       BoardArray& answer) {
    const BoardArray& R = roomAnswer;
    const BoardArray& B = boxAreaAnswer;
    // Both phases must have boards.
    if (R.IsEmpty() || B.IsEmpty()) throw std::invalid_argument("MergePhaseAnswers: empty phase");
    BoardArray out;
    // Walk both answers; the room answer waits while the box area brings the
    // next box to the gate.
    int r = 0;
    int b = 0;
    for (;;) {
        GBoard t = B.GetAt(b);
        const GBoard& room = R.GetAt(r);
        for (int y = 0; y < BoardHeight; ++y)
            for (int x = 0; x < BoardWidth; ++x)
                if (PlainBoxAt(room, x, y)) {
                    t.At(x, y) |= CELL_BOX;
                    t.At(x, y) &= static_cast<uint8_t>(~CELL_MAN);
                }
        out.Add(t);
        if (r == R.GetSize() - 1) break;
        if (PlainBoxCount(R.GetAt(r + 1)) > PlainBoxCount(R.GetAt(r))) {
            if (b + 1 >= B.GetSize())
                throw std::invalid_argument("MergePhaseAnswers: box area ran out of boards");
            ++b;
            if (PlainBoxCount(B.GetAt(b)) < PlainBoxCount(B.GetAt(b - 1))) ++r;
        } else {
            ++r;
        }
    }
    // Put the man beside the box that moved into each board after the first.
    // The last board too: it takes the man of the box area's goal position, which may
    // stand inside the goal room, even on a square a room box now holds.
    for (int k = 1; k < out.GetSize(); ++k) {
        GBoard& board = out.GetAt(k);
        BoxDifference diff = FindBoxDifference(out.GetAt(k - 1), board);
        if (diff.x1 >= 0 && diff.x2 >= 0) {
            int tx = diff.x1, ty = diff.y1, sx = diff.x2, sy = diff.y2;
            if (!PlainBoxAt(board, tx, ty)) {
                std::swap(tx, sx);
                std::swap(ty, sy);
            }
            int mx = board.manX, my = board.manY;
            if (tx != sx && ty == sy) {
                mx = sx < tx ? tx - 1 : tx + 1;
                my = ty;
            } else if (tx == sx) {
                mx = tx;
                my = sy < ty ? ty - 1 : ty + 1;
            }
            board.manX = mx;
            board.manY = my;
        }
        board.Normalize();
    }
    answer.Copy(out);
}

void ReplayPrePushes(BoardArray& answer) {
    if (answer.IsEmpty()) throw std::invalid_argument("ReplayPrePushes: empty answer");
    const SolverState& st = Solver();
    GBoard w = answer.GetAt(0);
    // Undo the forced pushes from the last to the first, putting each earlier
    // position in front.
    for (auto it = st.prePushes.rbegin(); it != st.prePushes.rend(); ++it) {
        int t = *it / 4;
        int d = *it % 4;
        int e = t - st.dirStep[d];
        int m = t - 2 * st.dirStep[d];
        w.At(st.Column(t), st.Row(t)) &= static_cast<uint8_t>(~CELL_BOX);
        uint8_t& cell = w.At(st.Column(e), st.Row(e));
        cell = static_cast<uint8_t>((cell & ~CELL_MAN) | CELL_BOX);
        w.manX = st.Column(m);
        w.manY = st.Row(m);
        w.Normalize();
        answer.InsertAtFront(w);
    }
}

int AppendAnswer(const BoardArray& source, BoardArray& destination) {
    if (&source == &destination)
        throw std::invalid_argument("AppendAnswer: source and destination are the same");
    int previous = destination.GetSize();
    for (int i = 0; i < source.GetSize(); ++i) destination.Add(source.GetAt(i));
    return previous;
}

}  // namespace hm
