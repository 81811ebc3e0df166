#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace zorvik {

// Draws the small symbols of the host views ("cpu", "thermometer", "memorychip",
// "internaldrive", "mic.fill", "mic.slash.fill", "moon.fill", "sun.max.fill", "note.text") as
// vector shapes into a square, so they stay sharp at any scale and need no icon theme. An unknown
// name draws nothing.
class SymbolPainter {
public:
    static bool knows(const QString& name);
    static void paint(QPainter& painter, const QRectF& box, const QString& name,
                      const QColor& color);
};

} // namespace zorvik
