#pragma once

#include "platform/fake/TempAppDirectories.h"
#include "runner/clipboard/ClipboardMonitor.h"
#include "support/FutureWait.h"
#include "support/ManualClock.h"
#include "support/RecordingChannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFuture>

#include <chrono>
#include <functional>
#include <utility>

namespace zorvik::test {

// A clipboard monitor reporting to a recording clipboard engine, with its data folder in a
// temporary directory and a clock that moves only when the test says so: tick() for the poll,
// settleBurst() for the end of an announced burst; drain() waits for the captures.
struct ClipboardMonitorRig {
    ClipboardMonitorRig(Pasteboard& pasteboard, const FrontmostApplication& frontmost)
        : monitor(pasteboard, frontmost, directories.appDataDir(), clock) {
        MethodChannel::link(host, engine.channel);
        monitor.methodChannel = &host;
        QObject::connect(&monitor, &ClipboardMonitor::captureFinished, &monitor,
                         [this] { ++finished; });
        monitor.start();
    }

    // The next poll of a pasteboard that cannot announce its changes.
    void tick() { clock.advance(ClipboardMonitor::kPollInterval); }

    // Ends the pending burst on a pasteboard that announces its changes; false when none was
    // pending.
    bool settleBurst() {
        if (clock.pendingCount() == 0)
            return false;
        clock.advance(ClipboardMonitor::kCoalesceDelay);
        return true;
    }

    // Waits until every capture scheduled so far has finished and its event (if any) has
    // reached the engine.
    bool drain(int timeoutMs = 5000) {
        QFuture<void> done = monitor.captureWorker().run([] {});
        const bool finishedInTime = waitUntil([&] { return done.isFinished(); }, timeoutMs);
        QCoreApplication::sendPostedEvents();
        return finishedInTime;
    }

    // Waits until count captures have finished in all, and their events have reached the
    // engine.
    bool waitForCaptures(int count, int timeoutMs = 5000) {
        const bool done = waitUntil([&] { return finished >= count; }, timeoutMs);
        QCoreApplication::sendPostedEvents();
        return done;
    }

    QList<QVariantMap> events() const {
        QList<QVariantMap> maps;
        for (const MethodCall& call : engine.calls)
            maps.append(call.arguments.toMap());
        return maps;
    }

    QString folder(const QString& name) const {
        return QDir(directories.appDataDir()).filePath(name);
    }
    QStringList files(const QString& folderName) const {
        return QDir(folder(folderName)).entryList(QDir::Files | QDir::Hidden);
    }

    TempAppDirectories directories;
    MethodChannel host{QStringLiteral("com.zorvik.app/menu")};
    RecordingChannel engine;
    int finished = 0;
    ManualClock clock;
    ClipboardMonitor monitor;
};

} // namespace zorvik::test
