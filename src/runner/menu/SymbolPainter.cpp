/*
 * Keeps a table from symbol names to drawing functions, each drawing in a 24 × 24 grid with a pen
 * and brush it sets itself. paint looks up the name, saves the painter and turns on antialiasing.
 * It then maps the grid onto the box by translating and scaling, calls the function and restores
 * the painter, leaving the caller's painter state as it was. The two axes scale separately, so a
 * box that is not square stretches the symbol. knows tests a name against the same table.
 */
#include "runner/menu/SymbolPainter.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <map>

namespace zorvik {
namespace {

// Every symbol is drawn in a 24 × 24 grid, scaled to the box.
using Draw = std::function<void(QPainter&, const QColor&)>;

QPen strokePen(const QColor& color, double width = 2) {
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// A chip outline with a filled centre square and three pins on each side, at 9, 12 and 15.
void drawCpu(QPainter& p, const QColor& c) {
    p.setPen(strokePen(c));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(6, 6, 12, 12), 2, 2);
    p.setBrush(c);
    // The pen is still set, so the filled core is also stroked and looks larger than 4 × 4.
    p.drawRect(QRectF(10, 10, 4, 4));
    for (double at : {9.0, 12.0, 15.0}) {
        p.drawLine(QPointF(at, 2.5), QPointF(at, 5));
        p.drawLine(QPointF(at, 19), QPointF(at, 21.5));
        p.drawLine(QPointF(2.5, at), QPointF(5, at));
        p.drawLine(QPointF(19, at), QPointF(21.5, at));
    }
}

// A stem outline, a filled bulb at the bottom and a line from the stem down into the bulb.
void drawThermometer(QPainter& p, const QColor& c) {
    p.setPen(strokePen(c));
    p.setBrush(Qt::NoBrush);
    QPainterPath stem;
    stem.addRoundedRect(QRectF(9.5, 2, 5, 14), 2.5, 2.5);
    p.drawPath(stem);
    p.setBrush(c);
    p.drawEllipse(QPointF(12, 18), 4, 4);
    p.drawLine(QPointF(12, 8), QPointF(12, 16));
}

// A module outline with three filled cells and five pins below it.
void drawMemoryChip(QPainter& p, const QColor& c) {
    p.setPen(strokePen(c));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2.5, 6, 19, 10), 1.5, 1.5);
    p.setBrush(c);
    for (double x : {5.5, 10.0, 14.5})
        p.drawRect(QRectF(x, 9, 3, 4));
    for (double x : {5.0, 8.5, 12.0, 15.5, 19.0})
        p.drawLine(QPointF(x, 16), QPointF(x, 19.5));
}

// A drive body with a dot on the right and a slot line on the left.
void drawInternalDrive(QPainter& p, const QColor& c) {
    p.setPen(strokePen(c));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2.5, 7, 19, 10), 2.5, 2.5);
    p.setBrush(c);
    p.drawEllipse(QPointF(17.5, 12), 1.3, 1.3);
    p.drawLine(QPointF(5.5, 12), QPointF(12, 12));
}

// A filled capsule, a holder arc, a stem and a base; slashed adds a slightly thicker diagonal over
// them.
void drawMicrophone(QPainter& p, const QColor& c, bool slashed) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(8.5, 2, 7, 12), 3.5, 3.5);
    p.setPen(strokePen(c));
    p.setBrush(Qt::NoBrush);
    // Starts at 9 o'clock and runs 180° anticlockwise through 6 o'clock: the lower half of the
    // circle.
    p.drawArc(QRectF(5.5, 5, 13, 13), 180 * 16, 180 * 16);
    p.drawLine(QPointF(12, 18), QPointF(12, 21.5));
    p.drawLine(QPointF(8.5, 21.5), QPointF(15.5, 21.5));
    if (slashed) {
        p.setPen(strokePen(c, 2.2));
        p.drawLine(QPointF(4, 3), QPointF(20, 21));
    }
}

// A crescent: a disc with an offset disc cut out at its upper right.
void drawMoon(QPainter& p, const QColor& c) {
    QPainterPath disc;
    disc.addEllipse(QPointF(12, 12), 8.5, 8.5);
    QPainterPath bite;
    bite.addEllipse(QPointF(16.5, 8), 7, 7);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(disc.subtracted(bite));
}

void drawSun(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(12, 12), 4.5, 4.5);
    p.setPen(strokePen(c));
    // Eight rays, one every 45°, from radius 7 to 10 around a disc of radius 4.5.
    for (int i = 0; i < 8; ++i) {
        const double angle = i * M_PI / 4;
        p.drawLine(QPointF(12 + 7 * std::cos(angle), 12 + 7 * std::sin(angle)),
                   QPointF(12 + 10 * std::cos(angle), 12 + 10 * std::sin(angle)));
    }
}

// A page with a folded corner and three lines of text.
void drawNoteText(QPainter& p, const QColor& c) {
    p.setPen(strokePen(c));
    p.setBrush(Qt::NoBrush);
    QPainterPath page;
    // The outline starts at the top of the fold, and quadTo rounds three corners; closeSubpath
    // joins (19.5, 7) back to (15, 2.5), the fold's diagonal.
    page.moveTo(15, 2.5);
    page.lineTo(6, 2.5);
    page.quadTo(4.5, 2.5, 4.5, 4);
    page.lineTo(4.5, 20);
    page.quadTo(4.5, 21.5, 6, 21.5);
    page.lineTo(18, 21.5);
    page.quadTo(19.5, 21.5, 19.5, 20);
    page.lineTo(19.5, 7);
    page.closeSubpath();
    p.drawPath(page);
    // The two inner edges of the folded corner.
    p.drawLine(QPointF(15, 2.5), QPointF(15, 7));
    p.drawLine(QPointF(15, 7), QPointF(19.5, 7));
    for (double y : {11.0, 14.5, 18.0})
        p.drawLine(QPointF(8, y), QPointF(y == 18.0 ? 13 : 16, y));
}

const std::map<QString, Draw>& symbols() {
    // Built on the first call and kept for the rest of the program.
    static const std::map<QString, Draw> table{
        {QStringLiteral("cpu"), drawCpu},
        {QStringLiteral("thermometer"), drawThermometer},
        {QStringLiteral("memorychip"), drawMemoryChip},
        {QStringLiteral("internaldrive"), drawInternalDrive},
        {QStringLiteral("mic.fill"),
         [](QPainter& p, const QColor& c) { drawMicrophone(p, c, false); }},
        {QStringLiteral("mic.slash.fill"),
         [](QPainter& p, const QColor& c) { drawMicrophone(p, c, true); }},
        {QStringLiteral("moon.fill"), drawMoon},
        {QStringLiteral("sun.max.fill"), drawSun},
        {QStringLiteral("note.text"), drawNoteText},
    };
    return table;
}

} // namespace

bool SymbolPainter::knows(const QString& name) {
    return symbols().count(name) > 0;
}

void SymbolPainter::paint(QPainter& painter, const QRectF& box, const QString& name,
                          const QColor& color) {
    const auto it = symbols().find(name);
    // An unknown name returns before save, so the painter is left untouched.
    if (it == symbols().end())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    // A 16-point box scales each grid unit to about 0.67 points; the 11-point boxes of the
    // brightness row scale it to about 0.46.
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    it->second(painter, color);
    painter.restore();
}

} // namespace zorvik
