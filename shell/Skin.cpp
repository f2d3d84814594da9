#include "shell/Skin.h"

#include <QPainter>
#include <QPainterPath>

namespace hm {

namespace {

// Classic.
const QColor CLASSIC_BACKGROUND(0, 128, 128);
const QColor FLOOR_FILL(255, 255, 255);
const QColor MAN_FILL(0, 255, 0);
const QColor MAN_MARK(0, 110, 0);
const QColor BOX_FILL(255, 255, 0);
const QColor GOAL_FILL(255, 0, 0);
const QColor GRID_FRAME(200, 200, 200);
const QColor DESTINATION_FRAME(20, 20, 180);
const QColor PUSH_FRAME(255, 20, 20);

// Modern.
const QColor MODERN_BACKGROUND(38, 42, 48);
const QColor TILE(226, 219, 201);
const QColor TILE_LINE(204, 195, 174);
const QColor REGION_TILE(208, 228, 200);
const QColor WALL(104, 80, 66);
const QColor WALL_LIGHT(142, 114, 96);
const QColor WALL_DARK(70, 52, 42);
const QColor GOAL(206, 62, 58);
const QColor CRATE(200, 136, 62);
const QColor CRATE_EDGE(118, 74, 30);
const QColor CRATE_HOME(92, 168, 88);
const QColor CRATE_HOME_EDGE(40, 98, 42);
const QColor MAN(54, 110, 204);
const QColor MAN_EDGE(22, 50, 112);
const QColor MAN_LIGHT(150, 186, 240);

void Frame(QPainter& painter, const QRect& square, const QColor& color) {
    painter.setPen(color);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(square.adjusted(0, 0, -1, -1));
}

void Frames(QPainter& painter, const BoardPicture& p, int col, int row, const QRect& square) {
    if (col == p.destX && row == p.destY) Frame(painter, square, DESTINATION_FRAME);
    const int index = row * p.width + col;
    if (index == p.highlightA || index == p.highlightB) Frame(painter, square, PUSH_FRAME);
}

void PaintClassic(QPainter& painter, const BoardPicture& p) {
    const int s = p.cellSize;
    const int h = s / 2, q = s / 4;
    const int inset = std::max(1, s / 6);
    for (int row = 0; row < p.height; ++row) {
        for (int col = 0; col < p.width; ++col) {
            const QRect square(col * s, p.top + row * s, s, s);
            const uint8_t cell = p.board->At(col, row);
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
            // The man's own square inside his green region.
            if (p.manRegion && col == p.manX && row == p.manY && s > 2) {
                painter.setPen(Qt::black);
                painter.setBrush(MAN_MARK);
                painter.drawEllipse(square.adjusted(inset, inset, -inset - 1, -inset - 1));
            }
            if ((cell & CELL_GOAL) != 0 && q > 0) {
                painter.setPen(Qt::black);
                painter.setBrush(GOAL_FILL);
                painter.drawEllipse(
                    QRect(square.left() + h - q, square.top() + h - q, 2 * q, 2 * q));
            }
            Frame(painter, square, GRID_FRAME);
            Frames(painter, p, col, row, square);
        }
    }
}

void ModernWall(QPainter& painter, const QRect& square, int s) {
    painter.fillRect(square, WALL);
    if (s < 6) return;
    const int bevel = std::max(1, s / 12);
    painter.fillRect(QRect(square.left(), square.top(), s, bevel), WALL_LIGHT);
    painter.fillRect(QRect(square.left(), square.top(), bevel, s), WALL_LIGHT);
    painter.fillRect(QRect(square.left(), square.bottom() - bevel + 1, s, bevel), WALL_DARK);
    painter.fillRect(QRect(square.right() - bevel + 1, square.top(), bevel, s), WALL_DARK);
    if (s < 14) return;
    // Mortar: one course across the middle, joints offset between the courses.
    painter.setPen(QPen(WALL_DARK, 1));
    const int middle = square.top() + s / 2;
    painter.drawLine(square.left() + bevel, middle, square.right() - bevel, middle);
    painter.drawLine(square.left() + s / 2, square.top() + bevel, square.left() + s / 2, middle);
}

void ModernFloor(QPainter& painter, const QRect& square, int s, bool region) {
    painter.fillRect(square, region ? REGION_TILE : TILE);
    if (s < 6) return;
    painter.setPen(TILE_LINE);
    painter.drawLine(square.bottomLeft(), square.bottomRight());
    painter.drawLine(square.topRight(), square.bottomRight());
}

void ModernGoal(QPainter& painter, const QRect& square, int s) {
    const double r = std::max(1.0, s * 0.18);
    const QPointF centre = QRectF(square).center();
    painter.setPen(Qt::NoPen);
    painter.setBrush(GOAL);
    painter.drawEllipse(centre, r, r);
}

void ModernCrate(QPainter& painter, const QRect& square, int s, bool home) {
    const int inset = std::max(1, s / 10);
    const QRectF body = QRectF(square).adjusted(inset, inset, -inset, -inset);
    const double edge = std::max(1.0, s / 14.0);
    painter.setPen(QPen(home ? CRATE_HOME_EDGE : CRATE_EDGE, edge));
    painter.setBrush(home ? CRATE_HOME : CRATE);
    painter.drawRoundedRect(body.adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2), s / 8.0,
                            s / 8.0);
    if (s < 10) return;
    // Planks: the inner frame of a crate.
    const QRectF inner = body.adjusted(s / 6.0, s / 6.0, -s / 6.0, -s / 6.0);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(home ? CRATE_HOME_EDGE : CRATE_EDGE, std::max(1.0, s / 20.0)));
    painter.drawRect(inner);
}

void ModernMan(QPainter& painter, const QRect& square, int s) {
    const QRectF body = QRectF(square).adjusted(s / 6.0, s / 6.0, -s / 6.0, -s / 6.0);
    painter.setPen(QPen(MAN_EDGE, std::max(1.0, s / 16.0)));
    painter.setBrush(MAN);
    painter.drawEllipse(body);
    if (s < 10) return;
    // A light on the upper left, so he reads as round.
    painter.setPen(Qt::NoPen);
    painter.setBrush(MAN_LIGHT);
    painter.drawEllipse(QRectF(body.left() + body.width() * 0.2, body.top() + body.height() * 0.15,
                               body.width() * 0.22, body.height() * 0.22));
}

void PaintModern(QPainter& painter, const BoardPicture& p) {
    const int s = p.cellSize;
    const std::vector<char> outside = OutsideSquares(*p.board, p.width, p.height);
    painter.setRenderHint(QPainter::Antialiasing, s >= 6);
    for (int row = 0; row < p.height; ++row) {
        for (int col = 0; col < p.width; ++col) {
            const QRect square(col * s, p.top + row * s, s, s);
            const uint8_t cell = p.board->At(col, row);
            if (outside[static_cast<size_t>(row * p.width + col)]) continue;
            if (IsWall(cell)) {
                painter.setRenderHint(QPainter::Antialiasing, false);
                ModernWall(painter, square, s);
                painter.setRenderHint(QPainter::Antialiasing, s >= 6);
                continue;
            }
            const bool man = (cell & 0x30) == CELL_MAN;
            const bool ownSquare = p.manRegion ? (col == p.manX && row == p.manY) : man;
            ModernFloor(painter, square, s, p.manRegion && man);
            const bool goal = (cell & CELL_GOAL) != 0;
            if (goal) ModernGoal(painter, square, s);
            if (IsPlainBox(cell)) ModernCrate(painter, square, s, goal);
            if (ownSquare) ModernMan(painter, square, s);
            painter.setRenderHint(QPainter::Antialiasing, false);
            Frames(painter, p, col, row, square);
            painter.setRenderHint(QPainter::Antialiasing, s >= 6);
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
}

}  // namespace

QColor SkinBackground(Skin skin) {
    return skin == Skin::MODERN ? MODERN_BACKGROUND : CLASSIC_BACKGROUND;
}

std::vector<char> OutsideSquares(const GBoard& board, int width, int height) {
    std::vector<char> outside(static_cast<size_t>(width * height), 0);
    std::vector<int> stack;
    auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        const auto at = static_cast<size_t>(y * width + x);
        if (outside[at] || IsWall(board.At(x, y))) return;
        outside[at] = 1;
        stack.push_back(static_cast<int>(at));
    };
    for (int x = 0; x < width; ++x) {
        visit(x, 0);
        visit(x, height - 1);
    }
    for (int y = 0; y < height; ++y) {
        visit(0, y);
        visit(width - 1, y);
    }
    while (!stack.empty()) {
        const int s = stack.back();
        stack.pop_back();
        const int x = s % width, y = s / width;
        visit(x - 1, y);
        visit(x + 1, y);
        visit(x, y - 1);
        visit(x, y + 1);
    }
    return outside;
}

void PaintBoard(QPainter& painter, Skin skin, const BoardPicture& picture) {
    if (skin == Skin::MODERN)
        PaintModern(painter, picture);
    else
        PaintClassic(painter, picture);
}

QPixmap LevelThumbnail(const GBoard& board, int width, int height, int maxSide, Skin skin) {
    const int cell = std::clamp(maxSide / std::max(1, std::max(width, height)), 1, 8);
    QPixmap pixmap(maxSide, maxSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Centred in the square picture.
    painter.translate((maxSide - width * cell) / 2, (maxSide - height * cell) / 2);
    BoardPicture picture;
    picture.board = &board;
    picture.width = width;
    picture.height = height;
    picture.cellSize = cell;
    picture.manX = board.manX;
    picture.manY = board.manY;
    if (skin == Skin::CLASSIC) {
        // At this size the grid frames would hide the squares: plain colours, and
        // nothing outside the walls.
        const std::vector<char> outside = OutsideSquares(board, width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (outside[static_cast<size_t>(y * width + x)]) continue;
                const uint8_t c = board.At(x, y);
                const QColor colour = IsWall(c)                ? QColor(Qt::black)
                                      : IsPlainBox(c)          ? BOX_FILL
                                      : (c & 0x30) == CELL_MAN ? MAN_FILL
                                      : (c & CELL_GOAL) != 0   ? GOAL_FILL
                                                               : FLOOR_FILL;
                painter.fillRect(QRect(x * cell, y * cell, cell, cell), colour);
            }
    } else {
        PaintModern(painter, picture);
    }
    return pixmap;
}

}  // namespace hm
