#include "runner/windows/PaintingLeftovers.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPixmapCache>
#include <QThreadPool>
#include <QTimerEvent>
#include <QtGui/private/qfont_p.h>

namespace zorvik {
namespace {

// The font cache trims every 10 s while it can; once what is left is all in use it only checks
// again every 5 minutes. Each step frees one layer (unused font data, then the engines it held,
// then theirs), so a few steps reach either end.
constexpr int kTrimmingInterval = 10'000;
constexpr int kMostTrimmingSteps = 8;

} // namespace

void PaintingLeftovers::release() {
    endIdlePoolThreads();
    trimFontCache();
    emptyPixmapCache();
}

// Threads waiting for work end now; a pool that is busy keeps them (no wait).
void PaintingLeftovers::endIdlePoolThreads() {
    QThreadPool::globalInstance()->waitForDone(0);
}

// Qt gives no public handle on the font cache: its own timer's steps are run here, one after
// the other, until it has stopped its timer or slowed it.
void PaintingLeftovers::trimFontCache() {
    QFontCache* cache = QFontCache::instance();
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    for (int step = 0; step < kMostTrimmingSteps; ++step) {
        const auto timers = dispatcher->registeredTimers(cache);
        if (timers.isEmpty() || timers.first().interval != kTrimmingInterval)
            return;
        QTimerEvent tick(timers.first().timerId);
        QCoreApplication::sendEvent(cache, &tick);
    }
}

// Emptying it also stops its timer; the style draws what it kept there again when next shown.
void PaintingLeftovers::emptyPixmapCache() {
    QPixmapCache::clear();
}

} // namespace zorvik
