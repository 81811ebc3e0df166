#include "runner/panels/CardBackdrop.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>

#include <optional>

namespace zorvik {

namespace {

Q_LOGGING_CATEGORY(lcBackdrop, "zorvik.clipboard.panel")

std::optional<double> number(const QVariantMap& map, const char* key) {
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

std::optional<QRectF> frameOf(const QVariant& rect) {
    if (rect.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = rect.toMap();
    const auto x = number(map, "x"), y = number(map, "y"), w = number(map, "w"),
               h = number(map, "h");
    if (!x || !y || !w || !h)
        return std::nullopt;
    return QRectF(*x, *y, *w, *h);
}

} // namespace

CardBackdrop::CardBackdrop(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setZ(-1); // below the engine's view
}

void CardBackdrop::update(const QVariant& arguments) {
    const QVariantMap args = arguments.toMap();
    QVariantList rects = args.value(QStringLiteral("rects")).toList();
    if (args.value(QStringLiteral("rects")).typeId() != QMetaType::QVariantList)
        rects.clear();
    const double radius = number(args, "cornerRadius").value_or(kDefaultCornerRadius);
    while (cards_.size() < rects.size())
        cards_.append(Card{});
    for (qsizetype i = 0; i < rects.size(); ++i) {
        if (const std::optional<QRectF> frame = frameOf(rects[i]))
            cards_[i] = Card{*frame, radius, true};
    }
    for (qsizetype i = rects.size(); i < cards_.size(); ++i)
        cards_[i].visible = false;
    qCDebug(lcBackdrop).noquote() << "[Clipboard] cardBlurs:" << rects.size()
                                  << "paneles, pool=" << cards_.size();
    QQuickPaintedItem::update();
}

void CardBackdrop::hideAll() {
    for (Card& card : cards_)
        card.visible = false;
    QQuickPaintedItem::update();
}

void CardBackdrop::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    for (const Card& card : cards_) {
        if (!card.visible)
            continue;
        QPainterPath path;
        path.addRoundedRect(card.frame, card.cornerRadius, card.cornerRadius);
        painter->fillPath(path, kFill);
    }
}

} // namespace zorvik
