#include "shell/BoardView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "board/Board.h"
#include "document/Document.h"
#include "framework/Language.h"
#include "framework/Services.h"

namespace hm {

int g_nCellSize = 25;

namespace {

const QColor STATUS_TEXT(255, 255, 0);
const QColor MODERN_STATUS_TEXT(232, 226, 210);

// Floor division, so that points above or left of the board are off it.
int FloorDiv(int value, int divisor) {
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

// A square whose box changed between two answer states.
bool BoxChanged(uint8_t before, uint8_t after) {
    auto plainBox = [](uint8_t cell) { return (cell & 0x30) == CELL_BOX; };
    return before != after && (plainBox(before) || plainBox(after));
}

}  // namespace

BoardView::BoardView(CTolvaneDoc& doc, QWidget* parent) : QAbstractScrollArea(parent), doc_(doc) {
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    UpdateScrollBars();
}

void BoardView::DocumentChanged() {
    UpdateScrollBars();
    viewport()->update();
}

void BoardView::UpdateScrollBars() {
    const int s = g_nCellSize;
    const QSize total(BoardWidth * s, BoardHeight * s + BOARD_TOP);
    const QSize shown = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, total.width() - shown.width()));
    verticalScrollBar()->setRange(0, std::max(0, total.height() - shown.height()));
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setSingleStep(s);
        bar->setPageStep(s);
    }
}

void BoardView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

QPoint BoardView::SquareCenter(int col, int row) const {
    const int s = g_nCellSize;
    return QPoint(col * s + s / 2 - horizontalScrollBar()->value(),
                  BOARD_TOP + row * s + s / 2 - verticalScrollBar()->value());
}

bool BoardView::SquareAt(QPoint point, int& col, int& row) const {
    const int s = g_nCellSize;
    col = FloorDiv(point.x() + horizontalScrollBar()->value(), s);
    row = FloorDiv(point.y() + verticalScrollBar()->value() - BOARD_TOP, s);
    return col >= 0 && col < BoardWidth && row >= 0 && row < BoardHeight;
}

bool BoardView::IsFreeForPush(int col, int row) const {
    return (doc_.board.At(col, row) & 0x3F) == 0;
}

QString BoardView::StatusLine() const {
    if (doc_.editMode && doc_.playing) return QString::fromStdString(doc_.PlayStatusLine());
    if (doc_.editMode) return QString::fromUtf8(ToolDisplayName(doc_.tool));
    QString line = QStringLiteral("%1 / %2").arg(doc_.step).arg(doc_.answer.GetSize() - 1);
    const AnswerMoves& moves = doc_.Moves();
    if (moves.Empty()) return line;
    const int made = doc_.ShownMoves();
    return line + QString::fromUtf8(Pick("    Moves: %1 / %2    Pushes: %3 / %4",
                                         "    移动: %1 / %2    推动: %3 / %4"))
                      .arg(made)
                      .arg(moves.Moves())
                      .arg(moves.PushesAfter(made))
                      .arg(moves.Pushes());
}

int BoardView::FittingCellSize() const {
    const QSize room = maximumViewportSize();
    const int byWidth = room.width() / std::max(1, BoardWidth);
    const int byHeight = (room.height() - BOARD_TOP) / std::max(1, BoardHeight);
    return std::clamp(std::min(byWidth, byHeight), CELL_SIZE_MIN, CELL_SIZE_MAX);
}

void BoardView::ZoomAbout(int size, QPoint anchor) {
    size = std::clamp(size, CELL_SIZE_MIN, CELL_SIZE_MAX);
    const int old = g_nCellSize;
    if (size == old) return;
    // The spot of the level under the anchor, in old pixels from the board's corner.
    const double x = anchor.x() + horizontalScrollBar()->value();
    const double y = anchor.y() + verticalScrollBar()->value() - BOARD_TOP;
    g_nCellSize = size;
    UpdateScrollBars();
    const double scale = static_cast<double>(size) / old;
    horizontalScrollBar()->setValue(static_cast<int>(x * scale - anchor.x() + 0.5));
    verticalScrollBar()->setValue(static_cast<int>(y * scale + BOARD_TOP - anchor.y() + 0.5));
    // The zoom commands' enabling and every view follow the new size.
    Framework().RedrawAllViews();
    viewport()->update();
}

void BoardView::wheelEvent(QWheelEvent* event) {
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    event->accept();
    // One notch (120) changes the square by about an eighth, at least one pixel.
    wheelAngle_ += event->angleDelta().y();
    const int notches = wheelAngle_ / 120;
    if (notches == 0) return;
    wheelAngle_ -= notches * 120;
    int size = g_nCellSize;
    for (int i = 0; i < std::abs(notches); ++i)
        size += (notches > 0 ? 1 : -1) * std::max(1, size / 8);
    ZoomAbout(size, event->position().toPoint());
}

void BoardView::SetSkin(Skin skin) {
    skin_ = skin;
    viewport()->update();
}

void BoardView::LevelOpened() {
    // Before the window shows, the view has no size of its own to fit to.
    if (skin_ != Skin::MODERN || !isVisible()) return;
    const int fitting = FittingCellSize();
    if (fitting < g_nCellSize) ZoomAbout(fitting, QPoint(0, 0));
}

void BoardView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), SkinBackground(skin_));
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());

    // The status line: Classic on the default opaque (white) text background, Modern in
    // light text on its dark background.
    const QString status = StatusLine();
    const QFontMetrics metrics = painter.fontMetrics();
    if (skin_ == Skin::CLASSIC)
        painter.fillRect(QRect(0, 0, metrics.horizontalAdvance(status), metrics.height()),
                         Qt::white);
    painter.setPen(skin_ == Skin::CLASSIC ? STATUS_TEXT : MODERN_STATUS_TEXT);
    painter.drawText(
        QRect(0, 0, std::max(BoardWidth * g_nCellSize, viewport()->width()), BOARD_TOP),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, status);

    BoardPicture picture;
    picture.board = &doc_.ShownBoard();
    picture.width = BoardWidth;
    picture.height = BoardHeight;
    picture.cellSize = g_nCellSize;
    picture.top = BOARD_TOP;
    picture.destX = doc_.peopleDestX;
    picture.destY = doc_.peopleDestY;
    // In playback, the squares whose box moved in the last push run reached: for one
    // push, the box's old and new square.
    if (!doc_.editMode && doc_.step > 0 && doc_.step < doc_.answer.GetSize()) {
        const GBoard& previous = doc_.answer.GetAt(doc_.step - 1);
        const GBoard& reached = doc_.answer.GetAt(doc_.step);
        for (int row = 0; row < BoardHeight; ++row)
            for (int col = 0; col < BoardWidth; ++col) {
                if (!BoxChanged(previous.At(col, row), reached.At(col, row))) continue;
                const int index = row * BoardWidth + col;
                if (picture.highlightA < 0)
                    picture.highlightA = index;
                else
                    picture.highlightB = index;
            }
    }
    // The man's own square: inside his region in playback, his one square otherwise.
    picture.manRegion = !doc_.editMode;
    if (picture.manRegion) {
        const ManSquare man = doc_.ShownMan();
        picture.manX = man.x;
        picture.manY = man.y;
    } else {
        picture.manX = picture.board->manX;
        picture.manY = picture.board->manY;
    }
    PaintBoard(painter, skin_, picture);
}

void BoardView::mousePressEvent(QMouseEvent* event) {
    int col = 0, row = 0;
    const bool onBoard = SquareAt(event->position().toPoint(), col, row);
    if (event->button() == Qt::LeftButton) {
        if (doc_.editMode && onBoard)
            doc_.ApplyTool(col, row, event->buttons().testFlag(Qt::RightButton));
    } else if (event->button() == Qt::RightButton && doc_.editMode && onBoard) {
        if (doc_.tool != TOOL_TRY_PLAY)
            doc_.ToggleGoal(col, row);
        else if (IsFreeForPush(col, row))
            // A left click now pushes the box next to the man up to this square.
            viewport()->setCursor(Qt::SizeAllCursor);
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void BoardView::mouseMoveEvent(QMouseEvent* event) {
    int col = 0, row = 0;
    if (SquareAt(event->position().toPoint(), col, row)) {
        emit PointerMessage(QStringLiteral("X: %1 - %2  Y: %3 - %4   POS: %5")
                                .arg(col)
                                .arg(BoardWidth - col - 1)
                                .arg(row)
                                .arg(BoardHeight - row - 1)
                                .arg(row * BoardWidth + col));
        const bool pushing = doc_.editMode && doc_.tool == TOOL_TRY_PLAY &&
                             event->buttons().testFlag(Qt::RightButton) && IsFreeForPush(col, row);
        if (pushing)
            viewport()->setCursor(Qt::SizeAllCursor);
        else
            viewport()->unsetCursor();
    } else {
        viewport()->unsetCursor();
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void BoardView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) viewport()->unsetCursor();
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void BoardView::keyPressEvent(QKeyEvent* event) {
    // Keys belong to the main window's shortcuts (Home, End, Page Up and Page Down step
    // through an answer), not to scrolling.
    event->ignore();
}

}  // namespace hm
