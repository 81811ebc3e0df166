#include "app/common/presentation/TextFill.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace zorvik {
namespace {

// Kerning and ligatures may set a line tighter than the sum of its advances.
constexpr qreal kShapingSlack = 1.1;

} // namespace

QString TextFill::leadingPart(const QString& text, const QFont& font, qreal width,
                              qreal height) const {
    if (width <= 0 || height <= 0)
        return text;
    const QFontMetricsF metrics(font);
    // The last line the box shows in part counts as a line.
    const qsizetype lines = qsizetype(std::ceil(height / metrics.lineSpacing()));
    const qreal room = width * kShapingSlack;
    qsizetype line = 1;
    qreal x = 0;
    for (qsizetype i = 0; i < text.size();) {
        const QChar unit = text.at(i);
        const bool pair =
            unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        if (unit == u'\n') {
            if (++line > lines)
                return text.first(i);
            x = 0;
        } else {
            const qreal advance =
                pair ? metrics.horizontalAdvance(text.mid(i, 2)) : metrics.horizontalAdvance(unit);
            if (unit.isSpace()) {
                // Spaces at the end of a line hang past it, as the layout sets them.
                x = std::min(x + advance, room);
            } else if (x > 0 && x + advance > room) {
                if (++line > lines)
                    return text.first(i);
                x = advance;
            } else {
                x += advance;
            }
        }
        i += pair ? 2 : 1;
    }
    return text;
}

} // namespace zorvik
