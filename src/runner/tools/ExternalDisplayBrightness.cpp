#include "runner/tools/ExternalDisplayBrightness.h"

#include "platform/DisplayGamma.h"
#include "platform/KeyValueStore.h"
#include "runner/tools/ClockedWorkQueue.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace zorvik {
ExternalDisplayBrightness::ExternalDisplayBrightness(DisplayGamma& gamma, DdcDisplays& ddc,
                                                     KeyValueStore& userDefaults,
                                                     std::unique_ptr<SerialWorkQueue> queue,
                                                     Clock& clock, QObject* parent)
    : QObject(parent), gamma_(gamma), ddc_(ddc), userDefaults_(userDefaults), clock_(clock),
      queue_(queue ? std::move(queue)
                   : std::make_unique<ClockedWorkQueue>(QStringLiteral("display-brightness"),
                                                        clock)) {}

ExternalDisplayBrightness::~ExternalDisplayBrightness() {
    // Drops what has not started; the queue's destructor waits for a running write.
    if (pendingWrite_)
        pendingWrite_->cancel();
}

quint16 ExternalDisplayBrightness::ddcValue(double value) {
    if (value <= kSoftwareRange)
        return 0;
    return quint16(
        std::lround((std::min(value, 1.0) - kSoftwareRange) / (1 - kSoftwareRange) * 100));
}

double ExternalDisplayBrightness::gammaScale(double value) {
    return value < kSoftwareRange ? value / kSoftwareRange * 0.85 + 0.15 : 1.0;
}

DdcPacket ExternalDisplayBrightness::ddcSetVCPPacket(quint8 command, quint16 value) {
    const quint8 high = quint8(value >> 8);
    const quint8 low = quint8(value & 0xFF);
    // The checksum starts from the display's address 0x6E XOR the host's 0x51 XOR bytes 0 and 1.
    return {0x84, 0x03, command, high, low, quint8(0xB8 ^ command ^ high ^ low)};
}

double ExternalDisplayBrightness::lastBrightness() const {
    const QVariant stored = userDefaults_.value(QString::fromLatin1(kDefaultsKey));
    switch (stored.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        break;
    default:
        return kDefaultBrightness;
    }
    const double value = stored.toDouble();
    return std::isnan(value) ? kDefaultBrightness : std::clamp(value, 0.0, 1.0);
}

void ExternalDisplayBrightness::rescan() {
    QPointer<ExternalDisplayBrightness> self(this);
    DdcDisplays& ddc = ddc_;
    queue_->schedule(0, [self, &ddc] {
        const QList<int> found = ddc.detect();
        QMetaObject::invokeMethod(
            self.get(),
            [self, found] {
                if (!self)
                    return;
                self->services_ = found;
                emit self->servicesChanged();
            },
            Qt::QueuedConnection);
    });
}

void ExternalDisplayBrightness::setBrightness(double value) {
    const double v = std::clamp(value, 0.0, 1.0);
    userDefaults_.setValue(QString::fromLatin1(kDefaultsKey), v);
    gamma_.setScale(gammaScale(v));
    if (!services_.isEmpty())
        scheduleWrite(ddcValue(v));
}

void ExternalDisplayBrightness::scheduleWrite(quint16 value) {
    if (pendingWrite_) {
        // A write that has started counts as written; one dropped frees its slot.
        if (!pendingWrite_->cancel())
            lastWriteSlot_ = pendingSlot_;
        pendingWrite_.reset();
    }
    const qint64 now = clock_.elapsedMs();
    const qint64 slot =
        lastWriteSlot_ ? std::max(now, *lastWriteSlot_ + kWriteSpacing.count()) : now;
    const DdcPacket packet = ddcSetVCPPacket(kBrightnessCode, value);
    DdcDisplays& ddc = ddc_;
    pendingWrite_ =
        queue_->schedule(double(slot - now) / 1000, [&ddc, displays = services_, packet] {
            for (const int display : displays)
                ddc.write(display, packet);
        });
    pendingSlot_ = slot;
}

} // namespace zorvik
