#include "shell/TextMetrics.h"

#include <QFontMetrics>
#include <QStringList>
#include <QWidget>

namespace hm {

int TextLinesHeight(const QWidget& widget, int lines) {
    // Measured on a sample that takes both the Latin font and the CJK fallback.
    QStringList sample;
    for (int i = 0; i < lines; ++i) sample << QStringLiteral("Agy\u6C42\u89E3\u72B6\u6001");
    const QFontMetrics metrics = widget.fontMetrics();
    const QRect bounds = metrics.boundingRect(QRect(0, 0, 100000, 100000),
                                              Qt::AlignLeft | Qt::AlignTop, sample.join('\n'));
    return std::max(bounds.height(), lines * metrics.lineSpacing());
}

}  // namespace hm
