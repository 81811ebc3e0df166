/*
 * Builds and lays out the brightness row: a centred title, a slider that maps 0…1 onto
 * kSliderSteps positions, and a moon and a sun painted at its two ends. When the user drags the
 * slider, sliderChanged passes the value straight to ExternalDisplayBrightness::setBrightness.
 * setSliderValue moves the slider with its signals blocked, so positioning it from code never
 * writes a brightness back. menuWillOpen rescans before reading lastBrightness, so the slider
 * shows the stored value for the displays found just now.
 */
#include "runner/menu/BrightnessMenuItemView.h"

#include "runner/menu/SymbolPainter.h"
#include "runner/tools/ExternalDisplayBrightness.h"

#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace zorvik {
namespace {

constexpr int kIconSize = 16;

} // namespace

BrightnessMenuItemView::BrightnessMenuItemView(ExternalDisplayBrightness& brightness,
                                               QWidget* parent)
    : QWidget(parent), brightness_(brightness),
      titleLabel_(new QLabel(QStringLiteral("External Monitor Brightness"), this)),
      slider_(new QSlider(Qt::Horizontal, this)) {
    QFont titleFont = titleLabel_->font();
    titleFont.setPixelSize(12);
    titleFont.setWeight(QFont::Medium);
    titleLabel_->setFont(titleFont);
    titleLabel_->setAlignment(Qt::AlignCenter);
    slider_->setRange(0, kSliderSteps);
    slider_->setAccessibleName(titleLabel_->text());
    // Starts at the default brightness without applying it; the stored value replaces it when the
    // menu opens.
    setSliderValue(ExternalDisplayBrightness::kDefaultBrightness);
    connect(slider_, &QSlider::valueChanged, this, &BrightnessMenuItemView::sliderChanged);
    resize(kWidth, kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layoutChildren();
}

void BrightnessMenuItemView::menuWillOpen() {
    brightness_.rescan();
    setSliderValue(brightness_.lastBrightness());
}

double BrightnessMenuItemView::sliderValue() const {
    // The integer position back to a fraction, e.g. 457 → 0.457.
    return double(slider_->value()) / kSliderSteps;
}

void BrightnessMenuItemView::setSliderValue(double value) {
    const QSignalBlocker block(slider_);
    // Rounds to the nearest step: 0.4567 × 1000 = 456.7 → 457; QSlider holds values outside 0…1 to
    // its range.
    slider_->setValue(int(std::lround(value * kSliderSteps)));
}

void BrightnessMenuItemView::sliderChanged(int position) {
    brightness_.setBrightness(double(position) / kSliderSteps);
}

void BrightnessMenuItemView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChildren();
}

void BrightnessMenuItemView::layoutChildren() {
    const int w = width();
    const int h = height();
    titleLabel_->setGeometry(0, 10, w, 16);
    // The slider starts after the 16-point margin, the 16-point moon box and an 8-point gap, at x
    // 40.
    const int left = 16 + kIconSize + 8;
    // Leaves room for the sun box at w − 32 and a 16-point gap before it: at 280 wide the slider
    // is 280 − 48 − 40 = 192 wide, 20 high, 8 above the bottom.
    slider_->setGeometry(left, h - 8 - 20, w - 32 - 16 - left, 20);
}

void BrightnessMenuItemView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor secondary = palette().color(QPalette::WindowText);
    secondary.setAlphaF(0.55);
    // At 62 high the icons span 36…52 and the slider 34…54, so both are centred at 44.
    const int iconTop = height() - 10 - kIconSize;
    // The symbols are 11 points inside their 16-point boxes.
    const auto iconBox = [](int x, int y) { return QRectF(x + 2.5, y + 2.5, 11, 11); };
    // The moon sits at the left margin and the sun at w − 32, matching the gaps left by
    // layoutChildren.
    SymbolPainter::paint(painter, iconBox(16, iconTop), QStringLiteral("moon.fill"), secondary);
    SymbolPainter::paint(painter, iconBox(width() - 32, iconTop), QStringLiteral("sun.max.fill"),
                         secondary);
}

} // namespace zorvik
