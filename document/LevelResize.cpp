#include "document/LevelResize.h"

namespace hm {

namespace {

// Squares added (positive) or cut (negative) before the first old column or row.
int ShiftAtStart(int oldSize, int newSize, ResizeSide side) {
    const int change = newSize - oldSize;
    switch (side) {
        case ResizeSide::START:
            return change;
        case ResizeSide::BOTH:
            return change / 2;  // the odd one goes to the end
        case ResizeSide::END:
        default:
            return 0;
    }
}

}  // namespace

ResizeShift ResizeShiftFor(int oldWidth, int oldHeight, const ResizeDialogData& request) {
    return {ShiftAtStart(oldWidth, request.width, request.columns),
            ShiftAtStart(oldHeight, request.height, request.rows)};
}

GBoard ResizedBoard(const GBoard& board, int oldWidth, int oldHeight, int newWidth, int newHeight,
                    ResizeShift shift) {
    GBoard resized;  // floor everywhere, no man
    for (int y = 0; y < newHeight; ++y)
        for (int x = 0; x < newWidth; ++x) {
            const int oldX = x - shift.dx, oldY = y - shift.dy;
            if (oldX < 0 || oldY < 0 || oldX >= oldWidth || oldY >= oldHeight) continue;
            resized.At(x, y) = board.At(oldX, oldY);
        }
    if (board.HasMan()) {
        const int x = board.manX + shift.dx, y = board.manY + shift.dy;
        if (x >= 0 && y >= 0 && x < newWidth && y < newHeight) {
            resized.manX = x;
            resized.manY = y;
        }
    }
    return resized;
}

}  // namespace hm
