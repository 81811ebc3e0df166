#pragma once

#include <QQuickPaintedItem>

namespace zorvik {

// The translucent underlay the host draws below the translate panel's card, at the rectangle
// the screen reports (top-left origin, like the window's, so no flip). It sits below the
// engine's view.
class TranslateCardBackdrop : public QQuickPaintedItem {
    Q_OBJECT
public:
    static inline const QColor kFill{0, 0, 0, 153}; // black at 60 %

    explicit TranslateCardBackdrop(QQuickItem* parent = nullptr);

    void show(const QRectF& frame, qreal cornerRadius);
    void paint(QPainter* painter) override;
    qreal cornerRadius() const { return cornerRadius_; }

private:
    qreal cornerRadius_ = 16;
};

} // namespace zorvik
