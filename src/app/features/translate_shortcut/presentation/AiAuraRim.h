#pragma once

#include <QImage>
#include <QQuickPaintedItem>

namespace zorvik {

// The glowing rim around the translate panel's card: two soft glows outside the card and a
// rim stroked with a rotating sweep gradient. Qt Quick's shapes cannot stroke with a conical
// gradient, hence a painted item. The card's rounded rectangle is the item's area less
// glowMargin on every side; the glows fall off outwards into that margin.
class AiAuraRim : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(
        qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(qreal rimWidth READ rimWidth WRITE setRimWidth NOTIFY rimWidthChanged)
    Q_PROPERTY(qreal glowMargin READ glowMargin WRITE setGlowMargin NOTIFY glowMarginChanged)
public:
    explicit AiAuraRim(QQuickItem* parent = nullptr);

    // 0.31 + 0.09 sin(angle): between 0.22 and 0.40.
    static qreal intensityAt(qreal progress);

    qreal progress() const { return progress_; }
    void setProgress(qreal progress);
    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);
    qreal rimWidth() const { return rimWidth_; }
    void setRimWidth(qreal width);
    qreal glowMargin() const { return glowMargin_; }
    void setGlowMargin(qreal margin);
    int paintCount() const { return paintCount_; }

    void paint(QPainter* painter) override;

signals:
    void progressChanged();
    void cornerRadiusChanged();
    void rimWidthChanged();
    void glowMarginChanged();

private:
    QRectF rimRect() const;
    const QImage& glow(int level);

    qreal progress_ = 0;
    qreal cornerRadius_ = 16;
    qreal rimWidth_ = 2;
    qreal glowMargin_ = 48;
    // The glows at a few intensity levels, drawn once per size: soft edges are costly to paint.
    QList<QImage> glows_;
    QSize glowSize_;
    int paintCount_ = 0;
};

} // namespace zorvik
