#pragma once

#include "platform/FrontmostApplicationInfo.h"
#include "runner/clipboard/ClipboardCapture.h"

#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace zorvik {

class FrontmostApplication;
class MethodChannel;
class Pasteboard;

// The host's watcher of the general pasteboard: polls its change count, captures every new
// content on one serial worker and reports it to the clipboard engine as
// "clipboardEntryCaptured". Its public fields belong to the GUI thread.
class ClipboardMonitor : public QObject {
    Q_OBJECT
public:
    // Starts a repeating timer that runs tick every interval; tests drive the ticks themselves.
    using StartTimer = std::function<void(std::chrono::milliseconds, std::function<void()>)>;
    static constexpr std::chrono::milliseconds kPollInterval{400};

    ClipboardMonitor(Pasteboard& pasteboard, const FrontmostApplication& frontmost,
                     const QString& appDataDir, StartTimer startTimer = {},
                     QObject* parent = nullptr);
    ~ClipboardMonitor() override;

    // Takes the current change count as seen, so what is on the pasteboard now is never
    // reported, and starts polling.
    void start();
    void poll();

    QPointer<MethodChannel> methodChannel; // the clipboard engine's; without it events are dropped
    qint64 lastChangeCount = 0;
    std::optional<qint64> ignoreNextChangeCount; // a change of our own: skipped when detected
    std::optional<FrontmostApplicationInfo> rememberedApp; // the paste target
    bool isSuspended = false;

signals:
    // After every capture, on the GUI thread, once its event (if any) was sent.
    void captureFinished();

private:
    void scheduleCapture(qint64 changeCount);
    void finishCapture(const std::optional<QVariantMap>& event);
    void sendEvent(const QVariantMap& fields);

    Pasteboard& pasteboard_;
    const ClipboardCapture capture_;
    StartTimer startTimer_;
    QTimer timer_;
    // One thread, in order: two captures of one copy running side by side would report it
    // twice and could write one icon file at the same time.
    QThreadPool worker_;
};

} // namespace zorvik
