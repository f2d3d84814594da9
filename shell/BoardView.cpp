#include "shell/BoardView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "board/Board.h"
#include "document/Document.h"
#include "framework/Language.h"

namespace hm {

int g_nCellSize = 25;

namespace {

const QColor BACKGROUND(0, 128, 128);
const QColor STATUS_TEXT(255, 255, 0);
const QColor FLOOR_FILL(255, 255, 255);
const QColor MAN_FILL(0, 255, 0);
const QColor BOX_FILL(255, 255, 0);
const QColor GOAL_FILL(255, 0, 0);
const QColor GRID_FRAME(200, 200, 200);
const QColor DESTINATION_FRAME(20, 20, 180);
const QColor PUSH_FRAME(255, 20, 20);

// Floor division, so that points above or left of the board are off it.
int FloorDiv(int value, int divisor) {
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

// A square whose box changed between two answer states.
bool BoxChanged(uint8_t before, uint8_t after) {
    auto plainBox = [](uint8_t cell) { return (cell & 0x30) == CELL_BOX; };
    return before != after && (plainBox(before) || plainBox(after));
}

void Frame(QPainter& painter, const QRect& square, const QColor& color) {
    painter.setPen(color);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(square.adjusted(0, 0, -1, -1));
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
    return QStringLiteral("%1 / %2").arg(doc_.step).arg(doc_.answer.GetSize() - 1);
}

void BoardView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), BACKGROUND);
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());

    painter.setPen(STATUS_TEXT);
    painter.drawText(
        QRect(0, 0, std::max(BoardWidth * g_nCellSize, viewport()->width()), BOARD_TOP),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, StatusLine());

    const GBoard& shown = doc_.ShownBoard();
    // In playback, the squares whose box moved since the previous state: for one push,
    // the box's old and new square.
    int highlightA = -1, highlightB = -1;
    if (!doc_.editMode && doc_.step > 0 && doc_.step < doc_.answer.GetSize()) {
        const GBoard& previous = doc_.answer.GetAt(doc_.step - 1);
        for (int row = 0; row < BoardHeight; ++row)
            for (int col = 0; col < BoardWidth; ++col) {
                if (!BoxChanged(previous.At(col, row), shown.At(col, row))) continue;
                const int index = row * BoardWidth + col;
                if (highlightA < 0)
                    highlightA = index;
                else
                    highlightB = index;
            }
    }

    const int s = g_nCellSize;
    const int h = s / 2, q = s / 4;
    for (int row = 0; row < BoardHeight; ++row) {
        for (int col = 0; col < BoardWidth; ++col) {
            const QRect square(col * s, BOARD_TOP + row * s, s, s);
            const uint8_t cell = shown.At(col, row);
            if ((cell & 0x0F) == CELL_WALL) {
                painter.fillRect(square, Qt::black);
                continue;
            }
            switch (cell & 0x30) {
                case 0x00:
                    painter.fillRect(square, FLOOR_FILL);
                    break;
                case CELL_MAN:
                    painter.fillRect(square, MAN_FILL);
                    break;
                case CELL_BOX:
                    painter.fillRect(square, BOX_FILL);
                    break;
                default:
                    break;
            }
            if ((cell & CELL_GOAL) != 0 && q > 0) {
                painter.setPen(Qt::black);
                painter.setBrush(GOAL_FILL);
                painter.drawEllipse(
                    QRect(square.left() + h - q, square.top() + h - q, 2 * q, 2 * q));
            }
            Frame(painter, square, GRID_FRAME);
            if (col == doc_.peopleDestX && row == doc_.peopleDestY)
                Frame(painter, square, DESTINATION_FRAME);
            const int index = row * BoardWidth + col;
            if (index == highlightA || index == highlightB) Frame(painter, square, PUSH_FRAME);
        }
    }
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
