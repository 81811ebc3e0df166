#include "runner/clipboard/ClipboardMonitor.h"

#include "channel/MenuMethods.h"
#include "channel/MethodChannel.h"
#include "ground/logging/LogCategories.h"
#include "platform/Pasteboard.h"

#include <utility>

namespace zorvik {

ClipboardMonitor::ClipboardMonitor(Pasteboard& pasteboard, const FrontmostApplication& frontmost,
                                   const QString& appDataDir, Clock& clock, QObject* parent)
    : QObject(parent), pasteboard_(pasteboard),
      capture_(pasteboard, frontmost, ClipboardFolders::under(appDataDir)), clock_(clock),
      pollTask_(clock) {}

ClipboardMonitor::~ClipboardMonitor() {
    pasteboard_.watchChanges({});
    // A capture nobody will receive is not worth waiting for: only the running one ends.
    worker_.stop();
}

void ClipboardMonitor::start() {
    lastChangeCount = pasteboard_.changeCount();
    const QPointer<ClipboardMonitor> self(this);
    const bool announced = pasteboard_.watchChanges([self] {
        if (self)
            self->changeAnnounced();
    });
    if (announced)
        return;
    pollTask_.start(kPollInterval, this, [this] { poll(); });
}

void ClipboardMonitor::changeAnnounced() {
    // Most copies are announced once: look at once. Owners often announce twice for one copy,
    // and a copy can follow a copy: what comes within the burst is one more look at its end.
    if (burstEnd_.isActive()) {
        recheck_ = true;
        return;
    }
    burstEnd_ = clock_.singleShot(kCoalesceDelay, this, [this] { endBurst(); });
    poll();
}

void ClipboardMonitor::endBurst() {
    if (!std::exchange(recheck_, false))
        return;
    poll();
}

void ClipboardMonitor::poll() {
    try {
        if (isSuspended)
            return;
        const qint64 count = pasteboard_.changeCount();
        if (count == lastChangeCount)
            return;
        lastChangeCount = count;
        if (ignoreNextChangeCount == count) {
            ignoreNextChangeCount.reset();
            return;
        }
        scheduleCapture(count);
    } catch (const std::exception& e) {
        qCWarning(lcClipboard).noquote()
            << "[Clipboard] fallo al consultar el portapapeles:" << e.what();
    }
}

void ClipboardMonitor::scheduleCapture(qint64 changeCount) {
    const quint64 number = ++lastCapture_;
    // The destructor stops the worker, so neither the job nor its report outlives the monitor.
    worker_.post([this, number, changeCount] {
        std::optional<ClipboardCaptureEvent> event;
        try {
            event = capture_.capture(changeCount);
        } catch (const std::exception& e) {
            qCWarning(lcClipboard).noquote()
                << "[Clipboard] fallo al capturar el portapapeles:" << e.what();
        } catch (...) {
            qCWarning(lcClipboard).noquote()
                << "[Clipboard] fallo desconocido al capturar el portapapeles";
        }
        worker_.deliver([this, number, event = std::move(event)] { finishCapture(number, event); });
    });
}

void ClipboardMonitor::finishCapture(quint64 number,
                                     const std::optional<ClipboardCaptureEvent>& event) {
    // A change seen before this report has its own look coming, which reports the later state.
    const bool superseded = number != lastCapture_ || recheck_;
    try {
        if (event && !superseded && methodChannel)
            methodChannel->invokeMethod(MenuMethods::kClipboardEntryCaptured, event->toMap());
        emit captureFinished();
    } catch (const std::exception& e) {
        qCWarning(lcClipboard).noquote() << "[Clipboard] fallo al enviar la captura:" << e.what();
    } catch (...) {
        qCWarning(lcClipboard).noquote() << "[Clipboard] fallo desconocido al enviar la captura";
    }
    if (!event && number == lastCapture_)
        endBurstNow();
}

void ClipboardMonitor::endBurstNow() {
    // A look that reported nothing (an owner gone, a read a newer copy overtook) leaves nothing
    // for a second announcement to repeat: what came meanwhile is looked at now, as a burst of
    // its own.
    burstEnd_.stop();
    if (std::exchange(recheck_, false))
        changeAnnounced();
}

} // namespace zorvik
