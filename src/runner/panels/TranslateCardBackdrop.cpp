#include "runner/panels/TranslateCardBackdrop.h"

#include <QPainter>
#include <QPainterPath>

namespace zorvik {

namespace {

std::optional<qreal> number(const QVariantMap& map, const char* key) {
    const QVariant value = map.value(QLatin1String(key));
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value.toDouble();
    default:
        return std::nullopt;
    }
}

} // namespace

TranslateCardBackdrop::TranslateCardBackdrop(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setZ(-1);
    setVisible(false);
}

std::optional<QRectF> TranslateCardBackdrop::firstFrame(const QVariantList& rects) {
    if (rects.isEmpty() || rects.first().typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap rect = rects.first().toMap();
    const auto x = number(rect, "x"), y = number(rect, "y"), w = number(rect, "w"),
               h = number(rect, "h");
    if (!x || !y || !w || !h)
        return std::nullopt;
    return QRectF(*x, *y, *w, *h);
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
