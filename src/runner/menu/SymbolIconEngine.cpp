/*
 * Adapts SymbolPainter to QIcon. paint draws the symbol in the largest square centred in the
 * requested rectangle. pixmap renders through paint into a transparent pixmap of the asked size,
 * and clone copies the symbol and colour. Mode and state are ignored, so disabled and selected
 * icons look the same as normal ones.
 */
#include "runner/menu/SymbolIconEngine.h"

#include "runner/menu/SymbolPainter.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <utility>

namespace zorvik {

SymbolIconEngine::SymbolIconEngine(QString symbol, QColor color)
    : symbol_(std::move(symbol)), color_(color) {}

void SymbolIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) {
    // A 32 × 20 rectangle gets a 20 × 20 box centred in it, so the symbol is never stretched.
    const int side = std::min(rect.width(), rect.height());
    QRectF box(0, 0, side, side);
    box.moveCenter(QRectF(rect).center());
    SymbolPainter::paint(*painter, box, symbol_, color_);
}

// The toolkit's own pixmap has no alpha channel: the symbol is drawn over a clear one.
QPixmap SymbolIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return pixmap;
}

QList<QSize> SymbolIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
    QList<QSize> sizes;
    // Only these six sizes are advertised; paint still scales to any size asked for.
    for (int side : {16, 22, 24, 32, 48, 64})
        sizes.append(QSize(side, side));
    return sizes;
}

QIconEngine* SymbolIconEngine::clone() const {
    return new SymbolIconEngine(symbol_, color_);
}

QString SymbolIconEngine::key() const {
    // A fixed key shared by every symbol icon, whatever its symbol or colour.
    return QStringLiteral("zorvik-symbol");
}

} // namespace zorvik
