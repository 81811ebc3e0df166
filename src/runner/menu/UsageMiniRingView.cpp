#include "runner/menu/UsageMiniRingView.h"

#include "runner/menu/AgentUsageTexts.h"

#include <QPainter>

#include <algorithm>

namespace zorvik {

UsageMiniRingView::UsageMiniRingView(QWidget* parent) : QWidget(parent) {}

void UsageMiniRingView::setProgress(double progress) {
    progress_ = std::clamp(progress, 0.0, 1.0);
    label_ = QString::number(AgentUsageTexts::percent(progress_)) + '%';
    update();
}

void UsageMiniRingView::setLabel(const QString& label) {
    label_ = label;
    update();
}

QColor UsageMiniRingView::gaugeColor(double progress) {
    if (progress < 0.6)
        return QColor(52, 199, 89);
    if (progress < 0.8)
        return QColor(255, 204, 0);
    return QColor(255, 59, 48);
}

void UsageMiniRingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = std::min(width(), height()) / 2.0 - 2;
    const QRectF circle(width() / 2.0 - radius, height() / 2.0 - radius, 2 * radius, 2 * radius);

    QColor track = palette().color(QPalette::WindowText);
    track.setAlphaF(0.25);
    painter.setPen(QPen(track, 4));
    painter.drawEllipse(circle);
    if (progress_ > 0) {
        QPen arc(gaugeColor(progress_), 4);
        arc.setCapStyle(Qt::RoundCap);
        painter.setPen(arc);
        // Qt's angles are in 1/16 degree, counter-clockwise from 3 o'clock.
        painter.drawArc(circle, 90 * 16, -int(progress_ * 360 * 16));
    }

    QFont font = this->font();
    font.setPixelSize(10);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRectF(0, (height() - 14) / 2.0, width(), 14), Qt::AlignCenter, label_);
}

} // namespace zorvik
