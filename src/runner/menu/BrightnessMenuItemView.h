#pragma once

#include <QWidget>

class QLabel;
class QSlider;

namespace zorvik {

class ExternalDisplayBrightness;

// The status-menu row with the external monitors' brightness slider between a moon and a sun.
// Moving the slider sets the brightness at once; opening the menu rescans the displays and puts
// the slider at the stored value without applying it.
class BrightnessMenuItemView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 62;
    static constexpr int kSliderSteps = 1000;

    explicit BrightnessMenuItemView(ExternalDisplayBrightness& brightness,
                                    QWidget* parent = nullptr);

    // The menu will open.
    void menuWillOpen();
    double sliderValue() const;
    // Positions the slider only: the brightness is not set.
    void setSliderValue(double value);
    QSlider* slider() const { return slider_; }

    QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void sliderChanged(int position);
    void layoutChildren();

    ExternalDisplayBrightness& brightness_;
    QLabel* titleLabel_;
    QSlider* slider_;
};

} // namespace zorvik
