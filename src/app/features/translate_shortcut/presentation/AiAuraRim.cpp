#include "app/features/translate_shortcut/presentation/AiAuraRim.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace zorvik {

namespace {

constexpr int kGlowLevels = 24;
const QColor kBlue(0x4F, 0x9C, 0xFF);
const QColor kViolet(0x9B, 0x5C, 0xFF);
const QColor kCyan(0x4F, 0xE0, 0xFF);

QPainterPath rounded(const QRectF& rect, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// A blurred fill of the rounded rectangle as seen outside it: rings whose opacity follows a
// Gaussian of the distance from the edge.
void paintGlow(QPainter& painter, const QRectF& rect, qreal radius, QColor colour, qreal opacity,
               qreal sigma, qreal reach) {
    const int rings = int(reach / 2);
    for (int ring = rings; ring >= 0; --ring) {
        const qreal distance = ring * 2.0;
        const qreal weight = std::exp(-(distance * distance) / (2 * sigma * sigma));
        colour.setAlphaF(float(std::clamp(opacity * weight * 0.5, 0.0, 1.0)));
        painter.setPen(QPen(colour, 2.5));
        painter.drawPath(
            rounded(rect.adjusted(-distance, -distance, distance, distance), radius + distance));
    }
}

} // namespace

AiAuraRim::AiAuraRim(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

qreal AiAuraRim::intensityAt(qreal progress) {
    return 0.31 + 0.09 * std::sin(progress * 2 * std::numbers::pi);
}

void AiAuraRim::setProgress(qreal progress) {
    if (qFuzzyCompare(progress_, progress))
        return;
    progress_ = progress;
    emit progressChanged();
    update();
}

void AiAuraRim::setCornerRadius(qreal radius) {
    if (qFuzzyCompare(cornerRadius_, radius))
        return;
    cornerRadius_ = radius;
    glows_.clear();
    emit cornerRadiusChanged();
    update();
}

void AiAuraRim::setRimWidth(qreal width) {
    if (qFuzzyCompare(rimWidth_, width))
        return;
    rimWidth_ = width;
    emit rimWidthChanged();
    update();
}

void AiAuraRim::setGlowMargin(qreal margin) {
    if (qFuzzyCompare(glowMargin_, margin))
        return;
    glowMargin_ = margin;
    glows_.clear();
    emit glowMarginChanged();
    update();
}

QRectF AiAuraRim::rimRect() const {
    return QRectF(0, 0, width(), height())
        .adjusted(glowMargin_, glowMargin_, -glowMargin_, -glowMargin_);
}

const QImage& AiAuraRim::glow(int level) {
    const QSize size(int(std::ceil(width())), int(std::ceil(height())));
    if (size != glowSize_ || glows_.size() != kGlowLevels + 1) {
        glows_ = QList<QImage>(kGlowLevels + 1);
        glowSize_ = size;
    }
    QImage& image = glows_[level];
    if (image.isNull()) {
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal intensity = 0.22 + (0.40 - 0.22) * level / kGlowLevels;
        const QRectF r = rimRect();
        const qreal radius = cornerRadius_ + rimWidth_;
        // Only outside the card: the glows never cover it.
        QPainterPath outside;
        outside.setFillRule(Qt::OddEvenFill);
        outside.addRect(QRectF(QPointF(0, 0), QSizeF(size)));
        outside.addPath(rounded(r, radius));
        painter.setClipPath(outside);
        paintGlow(painter, r.adjusted(-1, -1, 1, 1), radius + 1, kBlue, 0.7 * intensity, 20,
                  glowMargin_);
        paintGlow(painter, r.adjusted(-3, -3, 3, 3), radius + 3, kViolet, intensity, 30,
                  glowMargin_);
    }
    return image;
}

void AiAuraRim::paint(QPainter* painter) {
    if (width() <= 2 * glowMargin_ || height() <= 2 * glowMargin_)
        return;
    ++paintCount_;
    const qreal intensity = intensityAt(progress_);
    const int level = int(std::lround((intensity - 0.22) / (0.40 - 0.22) * kGlowLevels));
    painter->drawImage(QPointF(0, 0), glow(std::clamp(level, 0, kGlowLevels)));

    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF r = rimRect().adjusted(1, 1, -1, -1);
    QConicalGradient sweep(r.center(), -progress_ * 360.0);
    sweep.setColorAt(0.0, kBlue);
    sweep.setColorAt(1.0 / 3, kViolet);
    sweep.setColorAt(2.0 / 3, kCyan);
    sweep.setColorAt(1.0, kBlue);
    painter->setPen(QPen(QBrush(sweep), rimWidth_));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(rounded(r, cornerRadius_ + rimWidth_ - 1));
}

} // namespace zorvik
