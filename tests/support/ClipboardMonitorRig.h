#pragma once

#include "platform/fake/TempAppDirectories.h"
#include "runner/clipboard/ClipboardMonitor.h"
#include "support/FutureWait.h"
#include "support/RecordingChannel.h"

#include <QCoreApplication>
#include <QDir>

#include <chrono>
#include <functional>
#include <utility>

namespace zorvik::test {

// A clipboard monitor reporting to a recording clipboard engine, with its data folder in a
// temporary directory and timers that fire only when the test says so: tick() for the poll,
// settleBurst() for the end of an announced burst.
struct ClipboardMonitorRig {
    ClipboardMonitorRig(Pasteboard& pasteboard, const FrontmostApplication& frontmost)
        : monitor(pasteboard, frontmost, directories.appDataDir(),
                  [this](std::chrono::milliseconds interval, bool repeating,
                         std::function<void()> fire) {
                      if (repeating) {
                          pollInterval = interval;
                          tick = std::move(fire);
                      } else {
                          burstDelay = interval;
                          burstEnd = std::move(fire);
                      }
                  }) {
        MethodChannel::link(host, engine.channel);
        monitor.methodChannel = &host;
        QObject::connect(&monitor, &ClipboardMonitor::captureFinished, &monitor,
                         [this] { ++finished; });
        monitor.start();
    }

    // Fires the pending end of a burst; false when none was pending.
    bool settleBurst() {
        if (!burstEnd)
            return false;
        auto fire = std::exchange(burstEnd, {});
        fire();
        return true;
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
    std::chrono::milliseconds pollInterval{0};
    std::function<void()> tick;
    std::chrono::milliseconds burstDelay{0};
    std::function<void()> burstEnd;
    int finished = 0;
    ClipboardMonitor monitor;
};

} // namespace zorvik::test
