#pragma once
// How a board is drawn: the skins of View → Skin. "Classic" is the plain grid of
// coloured squares (white floor, black walls, yellow boxes, green man, red goal discs);
// "Modern" draws walls, floor, goals, boxes, boxes on goals and the man as shapes
// scaled to the square size, and leaves the squares outside the walls as background.
// Both draw the people destination and the pushed box's squares with frames.

#include <QColor>
#include <QPixmap>
#include <vector>

#include "board/Board.h"

class QPainter;

namespace hm {

enum class Skin { CLASSIC = 0, MODERN = 1 };

// One board to draw and how: squares of `cellSize` pixels, row 0 `top` pixels down.
struct BoardPicture {
    const GBoard* board = nullptr;
    int width = 0, height = 0;
    int cellSize = 25;
    int top = 0;
    // The man's own square, or -1 (in answer mode the board marks his whole region).
    int manX = -1, manY = -1;
    bool manRegion = false;  // CELL_MAN marks the region the man can walk in
    int destX = -1, destY = -1;
    int highlightA = -1, highlightB = -1;  // squares (row * width + column) framed red
};

// The colour around and outside the level.
QColor SkinBackground(Skin skin);

// The squares outside the walls: those joined to the level's edge through squares that
// are not walls (row * width + column; 1 = outside).
std::vector<char> OutsideSquares(const GBoard& board, int width, int height);

void PaintBoard(QPainter& painter, Skin skin, const BoardPicture& picture);

// A small picture of a level, at most `maxSide` pixels wide and high.
QPixmap LevelThumbnail(const GBoard& board, int width, int height, int maxSide, Skin skin);

}  // namespace hm
