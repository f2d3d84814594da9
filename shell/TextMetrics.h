#pragma once
// Sizes of text as it is shown, fallback fonts included: a Chinese line is drawn with a
// CJK font whose lines are taller than those of the widget's own Latin font, so heights
// measured with the plain font metrics cut the last line off.

class QWidget;

namespace hm {

// The height of `lines` lines of mixed Latin and Chinese text in the widget's font.
int TextLinesHeight(const QWidget& widget, int lines);

}  // namespace hm
