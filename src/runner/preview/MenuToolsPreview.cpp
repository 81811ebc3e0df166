#include "runner/preview/MenuToolsPreview.h"

#include "platform/linux/JsonFileKeyValueStore.h"
#include "platform/linux/LibddcutilDisplays.h"
#include "platform/linux/XRandrDisplayGamma.h"
#include "runner/hud/MicrophoneHud.h"
#include "runner/menu/BrightnessMenuItemView.h"
#include "runner/menu/SystemMonitorMenuView.h"
#include "runner/tools/ExternalDisplayBrightness.h"

#include <QFrame>
#include <QSlider>
#include <QVBoxLayout>

namespace zorvik {
namespace {

QFrame* separator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: rgba(255,255,255,40); border: none;"));
    return line;
}

} // namespace

MenuToolsPreview::MenuToolsPreview()
    : userDefaults_(std::make_unique<JsonFileKeyValueStore>(
          defaultsDir_.filePath(QStringLiteral("defaults.json")))),
      gamma_(std::make_unique<XRandrDisplayGamma>()), ddc_(std::make_unique<LibddcutilDisplays>()),
      brightness_(std::make_unique<ExternalDisplayBrightness>(*gamma_, *ddc_, *userDefaults_)),
      monitor_(new SystemMonitorMenuView(
          {}, {}, [](const QString&, const QMap<QString, QString>&) {}, this)),
      brightnessRow_(new BrightnessMenuItemView(*brightness_, this)) {
    setWindowTitle(QStringLiteral("Zorvik menu tools"));
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(40, 40, 44));
    dark.setColor(QPalette::WindowText, QColor(236, 236, 240));
    setPalette(dark);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(0);
    layout->addWidget(monitor_);
    layout->addWidget(separator(this));
    layout->addWidget(brightnessRow_);
    setFixedWidth(SystemMonitorMenuView::kWidth);
    monitor_->setFixedHeight(SystemMonitorMenuView::kHeight);
    brightnessRow_->setFixedHeight(BrightnessMenuItemView::kHeight);

    monitor_->startMonitoring();
    brightnessRow_->menuWillOpen();
}

MenuToolsPreview::~MenuToolsPreview() = default;

void MenuToolsPreview::setBrightness(double value) {
    brightnessRow_->slider()->setValue(int(value * BrightnessMenuItemView::kSliderSteps));
}

} // namespace zorvik

namespace zorvik {

void MenuToolsPreview::showHud(const QString& kind) {
    if (kind == QStringLiteral("mic-muted") || kind == QStringLiteral("mic-on")) {
        auto hud = std::make_unique<MicrophoneHud>(kind == QStringLiteral("mic-muted"));
        hud->present();
        hud_ = std::move(hud);
    }
}

} // namespace zorvik
