#pragma once

#include <QWidget>

namespace zorvik {

// The heads-up panel family of the input lock and the microphone mute: a borderless window
// above every other, on every desktop, that never takes focus or mouse input, painted as a
// black rounded plate at 0.78 opacity with white semibold text.
class HudPanel : public QWidget {
    Q_OBJECT
public:
    explicit HudPanel(int cornerRadius);

    // 13-pixel semibold, as every member's text.
    static QFont textFont();
    // Shown without activating the application.
    void present();

protected:
    void paintEvent(QPaintEvent* event) override;
    virtual void paintContent(QPainter& painter) = 0;

private:
    const int cornerRadius_;
};

} // namespace zorvik
