#pragma once

#include "channel/CardFrames.h"

#include <QList>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QVariant>

namespace zorvik {

// The translucent underlay the host draws behind the cards of a panel's screen, at the
// rectangles the screen reports (top-left origin, like the window's). It sits below the
// engine's view in the panel window. One card a reported rectangle; the pool grows, never
// shrinks, and cards past the last report are hidden.
class CardBackdrop : public QQuickPaintedItem {
    Q_OBJECT
public:
    static constexpr double kDefaultCornerRadius = CardFrames::kClipboardCornerRadius;
    // Black at 90 %: X compositing managers blend without blurring, so what lies behind a card
    // must stay too faint to read through it.
    static inline const QColor kFill{0, 0, 0, 230};

    struct Card {
        QRectF frame;
        double cornerRadius = kDefaultCornerRadius;
        bool visible = false;
    };

    explicit CardBackdrop(QQuickItem* parent = nullptr);

    // The arguments of a card-frame report, read leniently: rects that are not a list of maps
    // count as none, a rect with a missing or non-numeric coordinate keeps its card as it was.
    void update(const QVariant& arguments);
    void hideAll();

    const QList<Card>& cards() const { return cards_; }
    // The shapes of the cards shown, in window coordinates.
    QList<QPainterPath> outlines() const;
    void paint(QPainter* painter) override;

private:
    QList<Card> cards_;
};

} // namespace zorvik
