#pragma once

#include "runner/hud/HudPanel.h"

namespace zorvik {

// The input lock's heads-up panel: one line saying how to unlock, centred 40 below the top of
// the screen, on screen until the unlock.
class InputLockHud : public HudPanel {
    Q_OBJECT
public:
    static constexpr int kCornerRadius = 12;

    explicit InputLockHud(const QString& text);

    // The text's size plus 40 by 24, centred with its top 40 below the screen's top.
    static QRect frameFor(const QSize& textSize, const QRect& screen);
    const QString& text() const { return text_; }

protected:
    void paintContent(QPainter& painter) override;

private:
    const QString text_;
};

} // namespace zorvik
