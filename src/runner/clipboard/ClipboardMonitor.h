#pragma once

#include "ground/async/RepeatingTask.h"
#include "ground/async/SerialWorker.h"
#include "runner/clipboard/ClipboardCapture.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <optional>

namespace zorvik {

class FrontmostApplication;
class MethodChannel;
class Pasteboard;

// The host's watcher of the general pasteboard: looks at its change count as soon as the
// pasteboard announces a change, or every kPollInterval when it cannot announce changes;
// captures every new content on one serial worker and reports it to the clipboard engine as
// "clipboardEntryCaptured". Announcements that follow the first within kCoalesceDelay make one
// more look at the end of it, and a burst is reported once, with its last state; a look that
// reports nothing ends its burst at once. Its public fields belong to the GUI thread.
class ClipboardMonitor : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPollInterval{400};
    static constexpr std::chrono::milliseconds kCoalesceDelay{20};

    ClipboardMonitor(Pasteboard& pasteboard, const FrontmostApplication& frontmost,
                     const QString& appDataDir, Clock& clock = Clock::system(),
                     QObject* parent = nullptr);
    ~ClipboardMonitor() override;

    // Takes the current change count as seen, so what is on the pasteboard now is never
    // reported, and starts watching.
    void start();
    void poll();

    // The serial worker of the captures: a job posted here runs once the captures posted before
    // it are done, and reads the pasteboard with no capture beside it.
    SerialWorker& captureWorker() { return worker_; }

    QPointer<MethodChannel> methodChannel; // the clipboard engine's; without it events are dropped
    qint64 lastChangeCount = 0;
    std::optional<qint64> ignoreNextChangeCount; // a change of our own: skipped when detected
    bool isSuspended = false;

signals:
    // After every capture, on the GUI thread, once its event (if any) was sent.
    void captureFinished();

private:
    void changeAnnounced();
    void endBurst();
    void endBurstNow();
    void scheduleCapture(qint64 changeCount);
    void finishCapture(quint64 number, const std::optional<ClipboardCaptureEvent>& event);

    Pasteboard& pasteboard_;
    const ClipboardCapture capture_;
    Clock& clock_;
    RepeatingTask pollTask_;
    TimerHandle burstEnd_;    // active for kCoalesceDelay after an announcement looked at at once,
                              // or until that look reports nothing
    bool recheck_ = false;    // another announcement came since: look again when the burst ends
    quint64 lastCapture_ = 0; // the number of the capture scheduled last
    // One thread, in order: two captures of one copy running side by side would report it
    // twice and could write one icon file at the same time; it also bounds what captures hold
    // to one capture's data. Last, so that it stops before the rest goes.
    SerialWorker worker_{QStringLiteral("clipboard-capture")};
};

} // namespace zorvik
