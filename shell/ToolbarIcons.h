#pragma once
// The toolbar's small pictures, drawn at run time: the painting tools show the colour
// they paint, the other commands a short glyph.

#include <QIcon>

namespace hm {

QIcon ToolbarIcon(int commandId);

}  // namespace hm
