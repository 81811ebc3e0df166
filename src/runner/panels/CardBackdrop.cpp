#include "runner/panels/CardBackdrop.h"

#include "ground/logging/LogCategories.h"

#include <QPainter>

namespace zorvik {

CardBackdrop::CardBackdrop(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setZ(-1); // below the engine's view
}

void CardBackdrop::update(const QVariant& arguments) {
    const CardFrames frames = CardFrames::fromMap(arguments, kDefaultCornerRadius);
    const QList<std::optional<QRectF>>& rects = frames.rects;
    const double radius = frames.cornerRadius;
    while (cards_.size() < rects.size())
        cards_.append(Card{});
    for (qsizetype i = 0; i < rects.size(); ++i) {
        if (rects[i])
            cards_[i] = Card{*rects[i], radius, true};
    }
    for (qsizetype i = rects.size(); i < cards_.size(); ++i)
        cards_[i].visible = false;
    qCDebug(lcClipboardPanel).noquote()
        << "[Clipboard] cardBlurs:" << rects.size() << "paneles, pool=" << cards_.size();
    QQuickPaintedItem::update();
}

void CardBackdrop::hideAll() {
    for (Card& card : cards_)
        card.visible = false;
    QQuickPaintedItem::update();
}

QList<QPainterPath> CardBackdrop::outlines() const {
    QList<QPainterPath> outlines;
    for (const Card& card : cards_) {
        if (!card.visible)
            continue;
        QPainterPath path;
        path.addRoundedRect(card.frame, card.cornerRadius, card.cornerRadius);
        outlines << path;
    }
    return outlines;
}

void CardBackdrop::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    for (const QPainterPath& outline : outlines())
        painter->fillPath(outline, kFill);
}

} // namespace zorvik
