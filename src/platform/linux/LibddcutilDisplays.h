#pragma once

#include "platform/DdcDisplays.h"

#include <QMap>

namespace zorvik {

// DDC/CI through libddcutil: it finds the displays that answer on their I2C bus and frames each
// message itself (addresses, checksum) from the feature code and value of our packet. Used from
// one worker thread only; the open display handles are kept for later writes.
class LibddcutilDisplays : public DdcDisplays {
public:
    LibddcutilDisplays();
    ~LibddcutilDisplays() override;

    QList<int> detect() override;
    bool write(int display, const DdcPacket& packet) override;

    // The connector names of the I2C buses in sysfs (class/drm/card*-*/ddc), e.g. 4 → "eDP-1".
    static QMap<int, QString> connectorsByBus(const QString& sysRoot = QStringLiteral("/sys"));

private:
    void* openHandle(int display);
    void closeAll();

    bool detectedOnce_ = false;
    QMap<int, void*> handles_;
};

} // namespace zorvik
