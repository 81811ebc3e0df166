#include "runner/panels/TranslateCardBackdrop.h"

#include <QPainter>
#include <QPainterPath>

namespace zorvik {

TranslateCardBackdrop::TranslateCardBackdrop(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setZ(-1);
    setVisible(false);
}

void TranslateCardBackdrop::show(const QRectF& frame, qreal cornerRadius) {
    setPosition(frame.topLeft());
    setSize(frame.size());
    cornerRadius_ = cornerRadius;
    setVisible(true);
    update();
}

void TranslateCardBackdrop::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, width(), height()), cornerRadius_, cornerRadius_);
    painter->fillPath(path, kFill);
}

} // namespace zorvik
