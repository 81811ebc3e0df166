/*
 * Draws and animates one gauge. setProgress clamps and stores the value and its text. paintEvent
 * draws the track and the coloured arc, then two layers whose opacities add up to one. A
 * QVariantAnimation drives hoverAmount_ between 0 and 1 to crossfade the layers. Enter and leave
 * events go through setHovered, which restarts the fade from wherever it stands. The tracker is
 * called on entry only.
 */
#include "runner/menu/StatRingView.h"

#include "runner/menu/GaugeColors.h"
#include "runner/menu/SymbolPainter.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace zorvik {

StatRingView::StatRingView(const QString& title, const QString& symbolName,
                           ColorProvider colorProvider, QWidget* parent)
    : QWidget(parent), title_(title), symbolName_(symbolName),
      colorProvider_(colorProvider ? std::move(colorProvider) : GaugeColors::forFraction),
      text_(percentText(0)), fade_(new QVariantAnimation(this)) {
    setAccessibleName(title_);
    setToolTip(title_ + QLatin1Char(' ') + text_);
    resize(kSize, kSize);
    fade_->setDuration(kHoverFadeMs);
    fade_->setEasingCurve(QEasingCurve::InOutQuad);
    // Each animation step stores the new amount and repaints.
    connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        hoverAmount_ = value.toDouble();
        update();
    });
}

StatRingView::~StatRingView() = default;

QString StatRingView::percentText(double progress) {
    // 0.425 → 42.5 → 43 → "43%".
    return QString::number(std::lround(progress * 100)) + QLatin1Char('%');
}

void StatRingView::setProgress(double progress) {
    progress_ = std::clamp(progress, 0.0, 1.0);
    // Uses the clamped value, so 1.3 becomes "100%"; a valueText must be set before this call to
    // show.
    text_ = valueText ? *valueText : percentText(progress_);
    setToolTip(title_ + QLatin1Char(' ') + text_);
    update();
}

void StatRingView::setHovered(bool hovered) {
    if (hovered_ == hovered)
        return;
    hovered_ = hovered;
    // Restarts from the current amount: leaving at 0.4 fades 0.4 → 0 over the full 180 ms.
    fade_->stop();
    fade_->setStartValue(hoverAmount_);
    fade_->setEndValue(hovered ? 1.0 : 0.0);
    fade_->start();
}

void StatRingView::enterEvent(QEnterEvent*) {
    // Entering while already hovered, e.g. after setHovered(true) from code, reports nothing.
    if (hovered_)
        return;
    if (tracker_)
        tracker_(QStringLiteral("stat_ring_hovered"), {{QStringLiteral("ring"), title_.toLower()}});
    setHovered(true);
}

void StatRingView::leaveEvent(QEvent*) {
    setHovered(false);
}

void StatRingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor label = palette().color(QPalette::WindowText);
    const QRectF bounds = rect();
    const QPointF centre = bounds.center();
    // Pulls the circle in by half the stroke so the stroke stays inside the widget: 60 wide → 30 −
    // 2.5 = 27.5.
    const double radius = std::min(bounds.width(), bounds.height()) / 2 - kLineWidth / 2;
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);

    QColor track = label;
    track.setAlphaF(0.26);
    painter.setPen(QPen(track, kLineWidth));
    painter.drawEllipse(circle);
    // Zero progress draws only the track. At 0.25 the span is −1440, a quarter turn from 12 to 3
    // o'clock.
    if (progress_ > 0) {
        QPen stroke(colorProvider_(progress_), kLineWidth);
        stroke.setCapStyle(Qt::RoundCap);
        painter.setPen(stroke);
        // Qt's angles run anticlockwise in 1/16 degree: negative spans grow clockwise.
        painter.drawArc(circle, 90 * 16, -int(std::lround(progress_ * 360 * 16)));
    }

    const double midX = centre.x();
    const double midY = centre.y();
    // Halfway through the fade both the icon-and-title layer and the value are at 0.5 opacity.
    painter.setOpacity(1 - hoverAmount_);
    // A 17-point icon box, centred horizontally, running from 15 above the centre to 2 above it;
    // the title starts 4 below the centre.
    SymbolPainter::paint(painter, QRectF(midX - 8.5, midY - 15, 17, 17), symbolName_, label);
    QFont titleFont = font();
    titleFont.setPixelSize(9);
    titleFont.setWeight(QFont::DemiBold);
    painter.setFont(titleFont);
    painter.setPen(label);
    painter.drawText(QRectF(0, midY + 4, bounds.width(), 11), Qt::AlignCenter, title_);

    painter.setOpacity(hoverAmount_);
    QFont valueFont = font();
    valueFont.setPixelSize(12);
    valueFont.setWeight(QFont::DemiBold);
    painter.setFont(valueFont);
    painter.drawText(QRectF(0, midY - 8, bounds.width(), 16), Qt::AlignCenter, text_);
}

} // namespace zorvik
