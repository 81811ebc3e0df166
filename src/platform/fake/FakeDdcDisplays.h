#pragma once

#include "platform/DdcDisplays.h"

#include <QMutex>
#include <QMutexLocker>

namespace zorvik {

// Displays given by the test; every write is recorded with its display. Writes may come from a
// worker thread.
class FakeDdcDisplays : public DdcDisplays {
public:
    struct Write {
        int display;
        DdcPacket packet;
        bool operator==(const Write&) const = default;
    };

    QList<int> detect() override {
        QMutexLocker lock(&mutex);
        return displays;
    }
    bool write(int display, const DdcPacket& packet) override {
        QMutexLocker lock(&mutex);
        writes.append({display, packet});
        return true;
    }
    QList<Write> recorded() {
        QMutexLocker lock(&mutex);
        return writes;
    }

    QMutex mutex;
    QList<int> displays;
    QList<Write> writes;
};

} // namespace zorvik
