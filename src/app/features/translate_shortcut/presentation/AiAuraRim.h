#pragma once

#include "app/features/translate_shortcut/presentation/RotatingRim.h"

#include <QImage>
#include <QQuickItem>

#include <future>
#include <optional>
#include <utility>

namespace zorvik {

// The glowing rim around the translate panel's card: two soft glows outside the
// card and a rim stroked with a rotating sweep gradient. The card's rounded
// rectangle is the item's area less glowMargin on every side; the glows fall
// off outwards into that margin.
//
// The software scene graph repaints every node whose rectangle changed, and
// everything under and over it there. So both pictures are shown as pieces that
// lie only where they have pixels (the bands around the card and its corners),
// never over the card's text. The glow is drawn once and breathes by fading that
// picture; the rim's stroke is drawn once for its shape, and each step of its
// angle only moves its colours along it. Glow and rim change on the same frames,
// and nothing wakes between steps: the screen moves 10 times a second, no more.
//
// Drawing the glow takes a painter some 17 ms, too long for the first frame of a panel the
// user waits on: prepare() draws it on a thread of its own while the host fetches the text.
// A one-off std::async rather than a SerialWorker: the frame may have to wait for the picture
// on this thread, and a SerialWorker's future finishes only through this thread's event loop.
class AiAuraRim : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(int stepMs READ stepMs CONSTANT)
    Q_PROPERTY(
        qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(qreal rimWidth READ rimWidth WRITE setRimWidth NOTIFY rimWidthChanged)
    Q_PROPERTY(qreal glowMargin READ glowMargin WRITE setGlowMargin NOTIFY glowMarginChanged)
public:
    // One rim picture every 6 degrees (10 a second: each moves a colour by less
    // than 2 % of the way to the next), one glow fade per 0.0225 of intensity
    // (under 1.2 % of opacity at the glow's brightest): finer steps cost frames,
    // and a glow frame repaints the whole band around the card.
    static constexpr int kRimSteps = 60;
    static constexpr int kGlowLevels = 8;

    explicit AiAuraRim(QQuickItem* parent = nullptr);

    // 0.31 + 0.09 sin(angle): between 0.22 and 0.40.
    static qreal intensityAt(qreal progress);

    qreal progress() const { return progress_; }
    void setProgress(qreal progress);
    // The time between two steps of a 6 s turn.
    static int stepMs() { return 6000 / kRimSteps; }
    // Turns the rim on by one step.
    Q_INVOKABLE void step();
    // Starts drawing the glow for the next frame off this thread, unless it is drawn already.
    Q_INVOKABLE void prepare();
    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);
    qreal rimWidth() const { return rimWidth_; }
    void setRimWidth(qreal width);
    qreal glowMargin() const { return glowMargin_; }
    void setGlowMargin(qreal margin);
    // How many times the rim's colours have been moved.
    int paintCount() const { return paintCount_; }

signals:
    void progressChanged();
    void cornerRadiusChanged();
    void rimWidthChanged();
    void glowMarginChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    class Node;
    // What the glow's picture depends on.
    struct GlowShape {
        qreal glowMargin = 0;
        qreal cornerRadius = 0;
        qreal rimWidth = 0;
        qreal ratio = 1;
        bool operator==(const GlowShape&) const = default;
        qreal cornerSpan() const { return glowMargin + cornerRadius + rimWidth + 1; }
    };
    struct PreparedGlow {
        GlowShape shape;
        std::future<QImage> picture;
    };

    int rimStep() const;
    int glowLevel() const;
    QRectF rimRect() const;
    // The side of the squares at the item's corners in which the rounded corners
    // lie.
    qreal cornerSpan() const;
    QList<std::pair<QRectF, QRectF>> glowPieces() const;
    QList<QRectF> rimPieces() const;
    GlowShape glowShape(qreal ratio) const;
    static QImage drawGlow(const GlowShape& shape);
    // The glow for shape: the prepared one when it was prepared for that shape.
    QImage takeGlow(const GlowShape& shape);
    QImage fadedGlow(int level) const;
    void reshapeRim(qreal ratio);

    qreal progress_ = 0;
    qreal cornerRadius_ = 16;
    qreal rimWidth_ = 2;
    qreal glowMargin_ = 48;
    std::optional<GlowShape> drawnShape_; // of glow_
    QImage glow_;                         // at the highest intensity
    std::optional<PreparedGlow> prepared_;
    RotatingRim rim_;
    int paintCount_ = 0;
};

} // namespace zorvik
