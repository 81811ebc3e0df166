/*
 * Sizes the panel from the text's measured extent, places it on the primary screen's available
 * area, and paints the text inside the same padding.
 */
#include "runner/hud/InputLockHud.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace zorvik {

InputLockHud::InputLockHud(const QString& text) : HudPanel(kCornerRadius), text_(text) {
    setAccessibleName(text_);
    const QFontMetrics metrics(textFont());
    const QSize textSize(metrics.horizontalAdvance(text_), metrics.height());
    const QScreen* screen = QGuiApplication::primaryScreen();
    setGeometry(frameFor(textSize, screen ? screen->availableGeometry() : QRect()));
}

QRect InputLockHud::frameFor(const QSize& textSize, const QRect& screen) {
    const QSize size(textSize.width() + 40, textSize.height() + 24);
    // Without a screen, the panel sits at the origin.
    if (screen.isEmpty())
        return {QPoint(0, 0), size};
    // Example: text of 200 × 16 on a 1920 × 1080 area at the origin gives 240 × 40 at x 959 + 1 −
    // 120 = 840, y 40; the +1 offsets QRect::center rounding down.
    return {QPoint(screen.center().x() + 1 - size.width() / 2, screen.top() + 40), size};
}

void InputLockHud::paintContent(QPainter& painter) {
    painter.setFont(textFont());
    painter.setPen(Qt::white);
    painter.drawText(rect().adjusted(20, 12, -20, -12), Qt::AlignLeft | Qt::AlignVCenter, text_);
}

} // namespace zorvik
