#pragma once

#include "runner/hud/HudPanel.h"

namespace zorvik {

// The microphone's heads-up panel: a 40 × 40 symbol above its state, centred near the bottom of
// the screen (its bottom at 18 % of the screen's height).
class MicrophoneHud : public HudPanel {
    Q_OBJECT
public:
    static constexpr int kHeight = 120;
    static constexpr int kMinimumWidth = 120;
    static constexpr int kCornerRadius = 18;

    explicit MicrophoneHud(bool muted);

    static QString textFor(bool muted);
    // max(text width + 44, 120) wide and 120 high, placed on the screen's available area.
    static QRect frameFor(int textWidth, const QRect& screen);

    bool muted() const { return muted_; }
    QString text() const { return textFor(muted_); }

protected:
    void paintContent(QPainter& painter) override;

private:
    const bool muted_;
};

} // namespace zorvik
