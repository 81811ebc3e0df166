#include "runner/clipboard/ClipboardMonitor.h"

#include "channel/MenuMethods.h"
#include "channel/MethodChannel.h"
#include "platform/Pasteboard.h"

#include <QDebug>

namespace zorvik {

ClipboardMonitor::ClipboardMonitor(Pasteboard& pasteboard, const FrontmostApplication& frontmost,
                                   const QString& appDataDir, StartTimer startTimer,
                                   QObject* parent)
    : QObject(parent), pasteboard_(pasteboard),
      capture_(pasteboard, frontmost, ClipboardFolders::under(appDataDir)),
      startTimer_(std::move(startTimer)) {
    worker_.setMaxThreadCount(1);
    worker_.setExpiryTimeout(-1); // a fresh thread would add its start-up to a capture
    timer_.setInterval(kPollInterval);
    connect(&timer_, &QTimer::timeout, this, &ClipboardMonitor::poll);
}

ClipboardMonitor::~ClipboardMonitor() {
    worker_.clear();
    worker_.waitForDone();
}

void ClipboardMonitor::start() {
    lastChangeCount = pasteboard_.changeCount();
    if (!startTimer_) {
        timer_.start();
        return;
    }
    startTimer_(kPollInterval, [self = QPointer<ClipboardMonitor>(this)] {
        if (self)
            self->poll();
    });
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
        qWarning().noquote() << "[Clipboard] fallo al consultar el portapapeles:" << e.what();
    }
}

void ClipboardMonitor::scheduleCapture(qint64 changeCount) {
    // The destructor waits for the worker, so the job never outlives the monitor.
    worker_.start([this, changeCount] {
        std::optional<QVariantMap> event;
        try {
            event = capture_.capture(changeCount);
        } catch (const std::exception& e) {
            qWarning().noquote() << "[Clipboard] fallo al capturar el portapapeles:" << e.what();
        } catch (...) {
            qWarning().noquote() << "[Clipboard] fallo desconocido al capturar el portapapeles";
        }
        QMetaObject::invokeMethod(
            this, [this, event = std::move(event)] { finishCapture(event); }, Qt::QueuedConnection);
    });
}

void ClipboardMonitor::finishCapture(const std::optional<QVariantMap>& event) {
    try {
        if (event)
            sendEvent(*event);
        emit captureFinished();
    } catch (const std::exception& e) {
        qWarning().noquote() << "[Clipboard] fallo al enviar la captura:" << e.what();
    } catch (...) {
        qWarning().noquote() << "[Clipboard] fallo desconocido al enviar la captura";
    }
}

void ClipboardMonitor::sendEvent(const QVariantMap& fields) {
    if (methodChannel)
        methodChannel->invokeMethod(MenuMethods::kClipboardEntryCaptured, fields);
}

} // namespace zorvik
