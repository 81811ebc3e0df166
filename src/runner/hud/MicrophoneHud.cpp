/*
 * Sizes the panel from the state text's width, centres it in the lower part of the primary
 * screen's available area, and paints the state's symbol above its text, red when muted.
 */
#include "runner/hud/MicrophoneHud.h"

#include "runner/menu/GaugeColors.h"
#include "runner/menu/SymbolPainter.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace zorvik {

MicrophoneHud::MicrophoneHud(bool muted) : HudPanel(kCornerRadius), muted_(muted) {
    setAccessibleName(text());
    const int textWidth = QFontMetrics(textFont()).horizontalAdvance(text());
    const QScreen* screen = QGuiApplication::primaryScreen();
    setGeometry(frameFor(textWidth, screen ? screen->availableGeometry() : QRect()));
}

QString MicrophoneHud::textFor(bool muted) {
    return muted ? QStringLiteral("Microphone muted") : QStringLiteral("Microphone on");
}

QRect MicrophoneHud::frameFor(int textWidth, const QRect& screen) {
    const int width = std::max(textWidth + 44, kMinimumWidth);
    if (screen.isEmpty())
        return {0, 0, width, kHeight};
    // Example: a 1920 × 1080 area at the origin and text 100 wide give a width of 144, a bottom of
    // 1080 − lround(194.4) = 886, a top of 766, and a left of 959 + 1 − 72 = 888.
    const int bottom = screen.bottom() + 1 - int(std::lround(0.18 * screen.height()));
    return {screen.center().x() + 1 - width / 2, bottom - kHeight, width, kHeight};
}

void MicrophoneHud::paintContent(QPainter& painter) {
    // Symbol 40 × 40 with its top 34 below the panel's top; the text line below it.
    const QRectF symbol((width() - 40) / 2.0, kHeight - 46 - 40, 40, 40);
    // The symbol is drawn 7 inside its 40 × 40 box, so it fills 26 × 26.
    SymbolPainter::paint(painter, symbol.adjusted(7, 7, -7, -7),
                         muted_ ? QStringLiteral("mic.slash.fill") : QStringLiteral("mic.fill"),
                         muted_ ? GaugeColors::red() : QColor(Qt::white));
    painter.setFont(textFont());
    painter.setPen(Qt::white);
    const int lineHeight = QFontMetrics(textFont()).height();
    // The text line sits with its bottom 24 above the panel's bottom.
    painter.drawText(QRectF(0, kHeight - 24 - lineHeight, width(), lineHeight), Qt::AlignCenter,
                     text());
}

} // namespace zorvik
