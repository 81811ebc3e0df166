#pragma once

#include "ground/async/RepeatingTask.h"
#include "runner/menu/StatRingView.h"
#include "runner/tools/SystemStatsSampler.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace zorvik {

// The status menu's first row: four gauges for processor load, processor temperature, memory
// pressure and disk use. It samples once when the menu opens and then every second until the
// menu closes; the temperature ring appears with the first temperature reading and stays.
class SystemMonitorMenuView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 84;
    static constexpr int kRingSpacing = 16;
    static constexpr double kSmoothing = 0.35;
    static constexpr std::chrono::milliseconds kRefreshInterval{1000};

    // Without arguments: the machine's own files, the system clock and no telemetry.
    explicit SystemMonitorMenuView(std::unique_ptr<SystemStatsSampler> sampler = {},
                                   Clock& clock = Clock::system(),
                                   StatRingView::Tracker tracker = {}, QWidget* parent = nullptr);
    ~SystemMonitorMenuView() override;

    // The menu will open: primes the load counters, samples, and samples every second.
    void startMonitoring();
    // The menu closed: no more sampling; a hovered ring fades its value out.
    void stopMonitoring();
    void refresh();

    StatRingView* cpuRing() const { return cpuRing_; }
    StatRingView* tempRing() const { return tempRing_; }
    StatRingView* memRing() const { return memRing_; }
    StatRingView* diskRing() const { return diskRing_; }
    std::optional<double> smoothedCpu() const { return smoothedCpu_; }

    QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutRings();

    std::unique_ptr<SystemStatsSampler> sampler_;
    RepeatingTask refreshTask_;
    std::optional<double> smoothedCpu_;
    StatRingView* cpuRing_;
    StatRingView* tempRing_;
    StatRingView* memRing_;
    StatRingView* diskRing_;
};

} // namespace zorvik
