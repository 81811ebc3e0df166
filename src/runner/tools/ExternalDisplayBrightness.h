#pragma once

#include "ground/async/Clock.h"
#include "platform/DdcDisplays.h"
#include "runner/tools/SerialWorkQueue.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace zorvik {

class DisplayGamma;
class KeyValueStore;

// The brightness slider's two effects on the external displays: software dimming through their
// gamma ramps in the lowest 30 % of the range, and the monitors' own brightness over DDC/CI
// above it. DDC traffic runs on one worker, at most one write burst per 0.05 s; a write that has
// not started when the slider moves on is dropped for the newer value. GUI thread only.
class ExternalDisplayBrightness : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kDefaultsKey = "externalBrightness.v1";
    static constexpr double kDefaultBrightness = 0.75;
    static constexpr double kSoftwareRange = 0.3;
    static constexpr std::chrono::milliseconds kWriteSpacing{50};
    static constexpr quint8 kBrightnessCode = 0x10;

    // Without a queue: a worker thread whose waits run on the clock.
    ExternalDisplayBrightness(DisplayGamma& gamma, DdcDisplays& ddc, KeyValueStore& userDefaults,
                              std::unique_ptr<SerialWorkQueue> queue = {},
                              Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~ExternalDisplayBrightness() override;

    // Looks for DDC/CI displays on the worker; `services` changes when the answer is back.
    void rescan();
    void setBrightness(double value);
    // The stored value, or 0.75.
    double lastBrightness() const;
    const QList<int>& services() const { return services_; }

    // 0 up to 0.3, then 0…100 over the rest of the range.
    static quint16 ddcValue(double value);
    // 0.15…1 below 0.3 (0 gives 0.15, 0.15 gives 0.575), else 1.
    static double gammaScale(double value);
    static DdcPacket ddcSetVCPPacket(quint8 command, quint16 value);

signals:
    void servicesChanged();

private:
    void scheduleWrite(quint16 value);

    DisplayGamma& gamma_;
    DdcDisplays& ddc_;
    KeyValueStore& userDefaults_;
    Clock& clock_;
    QList<int> services_;
    std::shared_ptr<SerialWorkQueue::Ticket> pendingWrite_;
    // Milliseconds on the clock.
    qint64 pendingSlot_ = 0;
    std::optional<qint64> lastWriteSlot_; // of the last write that was not dropped
    // Last: it finishes its running item before the members above go.
    std::unique_ptr<SerialWorkQueue> queue_;
};

} // namespace zorvik
