#include "shell/ToolbarIcons.h"

#include <QPainter>
#include <QPixmap>

#include "document/Commands.h"
#include "shell/MenuLayout.h"

namespace hm {

namespace {

constexpr int SIDE = 16;

QIcon Square(const QColor& fill) {
    QPixmap pixmap(SIDE, SIDE);
    // A new pixmap has undefined content, so it must be cleared before anything is drawn; the
    // toolbar then shows through around the picture.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The grey outline keeps the white floor square visible on a light toolbar.
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(fill);
    // A one-pixel pen draws a rectangle one pixel larger than its given size, so 13 covers pixels
    // 1 to 14 and leaves an even one-pixel margin.
    painter.drawRect(1, 1, SIDE - 3, SIDE - 3);
    return QIcon(pixmap);
}

QIcon Glyph(const QString& text) {
    QPixmap pixmap(SIDE, SIDE);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font = painter.font();
    font.setPixelSize(text.size() > 1 ? 9 : 13);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(20, 20, 20));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, text);
    return QIcon(pixmap);
}

}  // namespace

QIcon ToolbarIcon(int commandId) {
    switch (commandId) {
        case ID_TOOL_WALL:
            return Square(Qt::black);
        case ID_TOOL_BOX:
            return Square(QColor(255, 255, 0));
        case ID_TOOL_FLOOR:
            return Square(Qt::white);
        case ID_TOOL_PEOPLE:
            return Square(QColor(0, 255, 0));
        case ID_FILE_NEW:
            return Glyph(QStringLiteral("N"));
        case ID_FILE_OPEN:
            return Glyph(QStringLiteral("O"));
        case ID_OPEN_XSB:
            return Glyph(QStringLiteral("xsb"));
        case ID_FILE_SAVE:
            return Glyph(QStringLiteral("S"));
        case ID_EDIT_UNDO:
            return Glyph(QStringLiteral("\u21B6"));
        case ID_EDIT_REDO:
            return Glyph(QStringLiteral("\u21B7"));
        case ID_EDIT_MODE:
            return Glyph(QStringLiteral("E"));
        case ID_TOOL_TRY_PLAY:
            return Glyph(QStringLiteral("\u263A"));
        case ID_PLAY_MODE:
            return Glyph(QStringLiteral("\u25B7"));
        case ID_REVERSE_PLAY:
            return Glyph(QStringLiteral("\u25C1"));
        case ID_HINT:
            return Glyph(QStringLiteral("H"));
        case ID_SOLVE_FROM_HERE:
            return Glyph(QStringLiteral("\u25B7S"));
        case ID_METHOD4:
            return Glyph(QStringLiteral("M4"));
        case ID_FIRST:
            return Glyph(QStringLiteral("|\u25C0"));
        case ID_PREVIOUS:
            return Glyph(QStringLiteral("\u25C0"));
        case ID_NEXT:
            return Glyph(QStringLiteral("\u25B6"));
        case ID_LAST:
            return Glyph(QStringLiteral("\u25B6|"));
        case ID_OPTIMIZE:
            return Glyph(QStringLiteral("Op"));
        case ID_PLAY_PAUSE:
            return Glyph(QStringLiteral("\u25B6\u2016"));
        default:
            return Glyph(QStringLiteral("?"));
    }
}

}  // namespace hm
