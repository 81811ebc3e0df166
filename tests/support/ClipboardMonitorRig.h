#pragma once

#include "platform/fake/TempAppDirectories.h"
#include "runner/clipboard/ClipboardMonitor.h"
#include "support/FutureWait.h"
#include "support/RecordingChannel.h"

#include <QCoreApplication>
#include <QDir>

#include <chrono>
#include <functional>

namespace zorvik::test {

// A clipboard monitor reporting to a recording clipboard engine, with its data folder in a
// temporary directory and a poll timer that ticks only when the test says so.
struct ClipboardMonitorRig {
    ClipboardMonitorRig(Pasteboard& pasteboard, const FrontmostApplication& frontmost)
        : monitor(pasteboard, frontmost, directories.appDataDir(),
                  [this](std::chrono::milliseconds interval, std::function<void()> onTick) {
                      pollInterval = interval;
                      tick = std::move(onTick);
                  }) {
        MethodChannel::link(host, engine.channel);
        monitor.methodChannel = &host;
        QObject::connect(&monitor, &ClipboardMonitor::captureFinished, &monitor,
                         [this] { ++finished; });
        monitor.start();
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
    int finished = 0;
    ClipboardMonitor monitor;
};

} // namespace zorvik::test
