#pragma once
// The view of the document's board: a scrolling grid of coloured squares below a
// one-line status band, and mouse editing (left click paints with the current tool,
// right click toggles a goal). In playback the man's whole region is green and his own
// square carries a dark disc. Ctrl + mouse wheel zooms about the pointer. It keeps no
// data but the zoom factor.

#include <QAbstractScrollArea>

#include "shell/Skin.h"

namespace hm {

class CTolvaneDoc;

// The side of one square in pixels, shared by every view: 25 at start, 1 to 100.
extern int g_nCellSize;
constexpr int CELL_SIZE_MIN = 1;
constexpr int CELL_SIZE_MAX = 100;
// The board starts this far below the top of the scrolled area; the band above it holds
// the status line.
constexpr int BOARD_TOP = 40;

class BoardView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit BoardView(CTolvaneDoc& doc, QWidget* parent = nullptr);

    // After every change the document announces, and after zooming.
    void DocumentChanged();
    // The centre of a square in viewport coordinates (for pointing at squares).
    QPoint SquareCenter(int col, int row) const;
    // The status line above the board: the current tool in edit mode, the step otherwise
    // (with the moves and pushes made so far of the answer's total when it plays move by
    // move).
    QString StatusLine() const;
    // The square size at which the whole level fits the window (1 to 100).
    int FittingCellSize() const;
    // Zooms to square size `size` (clamped to 1 to 100) keeping the point `anchor` of
    // the viewport over the same spot of the level.
    void ZoomAbout(int size, QPoint anchor);

    // The skin the board is drawn with (Classic at start).
    Skin CurrentSkin() const { return skin_; }
    void SetSkin(Skin skin);
    // After a level was opened: in the Modern skin a level larger than the window is
    // zoomed out to fit it.
    void LevelOpened();

signals:
    // The pointer's square, for the status bar.
    void PointerMessage(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The square under a viewport point, when it lies on the board.
    bool SquareAt(QPoint point, int& col, int& row) const;
    bool IsFreeForPush(int col, int row) const;
    void UpdateScrollBars();

    CTolvaneDoc& doc_;
    Skin skin_ = Skin::CLASSIC;
    int wheelAngle_ = 0;  // wheel turn not yet used for zooming, in eighths of a degree
};

}  // namespace hm
