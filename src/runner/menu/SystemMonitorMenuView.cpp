/*
 * Owns a sampler and four rings and turns each sample into ring progress. CPU load is smoothed
 * exponentially, memory and disk go in as read, and temperature becomes both a °C label and a
 * progress of degrees ÷ 100. startMonitoring seeds the sampler's previous CPU ticks before the
 * first sample and starts a RepeatingTask on the given clock. stopMonitoring stops the task and
 * clears hover. The temperature ring starts hidden, and layoutRings centres whichever rings are
 * visible.
 */
#include "runner/menu/SystemMonitorMenuView.h"

#include "runner/menu/GaugeColors.h"
#include "runner/tools/SystemStatsSampler.h"

#include <cmath>

namespace zorvik {

SystemMonitorMenuView::SystemMonitorMenuView(std::unique_ptr<SystemStatsSampler> sampler,
                                             Clock& clock, StatRingView::Tracker tracker,
                                             QWidget* parent)
    : QWidget(parent),
      sampler_(sampler ? std::move(sampler) : std::make_unique<SystemStatsSampler>()),
      refreshTask_(clock),
      cpuRing_(new StatRingView(QStringLiteral("CPU"), QStringLiteral("cpu"), {}, this)),
      tempRing_(new StatRingView(QStringLiteral("TEMP"), QStringLiteral("thermometer"),
                                 GaugeColors::forTemperature, this)),
      memRing_(new StatRingView(QStringLiteral("MEM"), QStringLiteral("memorychip"), {}, this)),
      diskRing_(
          new StatRingView(QStringLiteral("DISK"), QStringLiteral("internaldrive"), {}, this)) {
    // Without a tracker (the delegate hands in its telemetry relay) the rings report nothing.
    if (!tracker)
        tracker = [](const QString&, const QMap<QString, QString>&) {};
    for (StatRingView* ring : {cpuRing_, tempRing_, memRing_, diskRing_})
        ring->setTracker(tracker);
    // Until a temperature arrives only three rings are laid out.
    tempRing_->hide();
    resize(kWidth, kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layoutRings();
}

SystemMonitorMenuView::~SystemMonitorMenuView() = default;

void SystemMonitorMenuView::startMonitoring() {
    // Stores the current tick counts as previousTicks before sampling; a failed read leaves
    // previousTicks as it was.
    if (const auto ticks = sampler_->readCpuTicks())
        sampler_->previousTicks = ticks;
    refresh();
    // Opening twice without a close in between replaces the running tick.
    refreshTask_.start(kRefreshInterval, this, [this] { refresh(); });
}

void SystemMonitorMenuView::stopMonitoring() {
    refreshTask_.stop();
    // A ring still hovered when the menu closes fades back to its icon and title.
    for (StatRingView* ring : {cpuRing_, tempRing_, memRing_, diskRing_})
        ring->setHovered(false);
}

void SystemMonitorMenuView::refresh() {
    const SystemStatsSampler::Snapshot snapshot = sampler_->sample();
    if (snapshot.cpu) {
        // The first reading is taken as-is; after that each step moves 35% of the way to the
        // reading: 0.20 with a reading of 0.60 → 0.20 + 0.40 × 0.35 = 0.34. With no reading the
        // ring keeps its value.
        smoothedCpu_ = smoothedCpu_ ? *smoothedCpu_ + (*snapshot.cpu - *smoothedCpu_) * kSmoothing
                                    : *snapshot.cpu;
        cpuRing_->setProgress(*smoothedCpu_);
    }
    // Memory and disk are not optional and are set on every refresh.
    memRing_->setProgress(snapshot.memory);
    diskRing_->setProgress(snapshot.disk);
    if (snapshot.temperature) {
        const double celsius = *snapshot.temperature;
        // The label must be set before setProgress, which reads it: 63.6 °C → "64°C", progress
        // 0.636, green under forTemperature.
        tempRing_->valueText = QString::number(std::lround(celsius)) + QStringLiteral("°C");
        tempRing_->setProgress(celsius / 100);
        // Shown once and never hidden again, even if later samples have no temperature.
        if (tempRing_->isHidden()) {
            tempRing_->show();
            layoutRings();
        }
    }
}

void SystemMonitorMenuView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutRings();
}

void SystemMonitorMenuView::layoutRings() {
    QList<StatRingView*> rings{cpuRing_};
    if (!tempRing_->isHidden())
        rings << tempRing_;
    rings << memRing_ << diskRing_;
    const int n = int(rings.size());
    const int size = StatRingView::kSize;
    // Centres the row: four rings at 320 wide take 4 × 60 + 3 × 16 = 288, so left is 16; three
    // take 228, so left is 46. Top is (84 − 60) / 2 = 12.
    const int left = (width() - (size * n + kRingSpacing * (n - 1))) / 2;
    const int top = (height() - size) / 2;
    for (int i = 0; i < n; ++i)
        rings[i]->setGeometry(left + (size + kRingSpacing) * i, top, size, size);
}

} // namespace zorvik
