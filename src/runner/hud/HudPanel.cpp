/*
 * Sets the window flags and attributes that every heads-up panel shares, so the panel shows on top
 * without taking focus and lets clicks pass through. It paints the shared plate and then hands the
 * painter to the subclass.
 */
#include "runner/hud/HudPanel.h"

#include <QPainter>
#include <QPainterPath>

namespace zorvik {

HudPanel::HudPanel(int cornerRadius)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput |
                           Qt::X11BypassWindowManagerHint),
      cornerRadius_(cornerRadius) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QFont HudPanel::textFont() {
    QFont font;
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    return font;
}

void HudPanel::present() {
    show();
    raise();
}

void HudPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
    // The alpha is int(0.78 × 255) = int(198.9) = 198.
    painter.fillPath(plate, QColor(0, 0, 0, int(0.78 * 255)));
    paintContent(painter);
}

} // namespace zorvik
