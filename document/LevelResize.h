#pragma once
// Resizing a level while keeping it: columns and rows are added or cut at the chosen
// sides, the squares kept move with the level, added squares are floor.

#include "board/Board.h"
#include "framework/Dialogs.h"

namespace hm {

// Where the old level's square (0, 0) lands in the resized one (negative when columns
// or rows are cut at the start).
struct ResizeShift {
    int dx = 0;
    int dy = 0;
};

ResizeShift ResizeShiftFor(int oldWidth, int oldHeight, const ResizeDialogData& request);

// The board of `oldWidth` x `oldHeight` squares moved into `newWidth` x `newHeight`
// squares by `shift`; squares that fall outside are cut, and a man on one of them is
// gone (the board then has no man). The process-wide level size is not touched.
GBoard ResizedBoard(const GBoard& board, int oldWidth, int oldHeight, int newWidth, int newHeight,
                    ResizeShift shift);

}  // namespace hm
