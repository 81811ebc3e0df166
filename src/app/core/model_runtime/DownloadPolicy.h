#pragma once

#include "ground/async/Clock.h"

#include <QList>
#include <QString>

#include <chrono>
#include <functional>

class QObject;

namespace zorvik {

// How model downloads may reach the network and the disk.
struct DownloadPolicy {
    // A transfer that moves fewer than stallMinBytes in any stallWindow has stalled.
    std::chrono::milliseconds stallWindow{std::chrono::seconds(30)};
    qint64 stallMinBytes = 64 * 1024;
    // The waits before each attempt to continue a transfer that was cut short or stalled; once
    // used up, the download fails as truncated.
    QList<std::chrono::milliseconds> resumeDelays{std::chrono::seconds(1), std::chrono::seconds(4),
                                                  std::chrono::seconds(15)};
    // Free space the disk keeps beyond the model file.
    qint64 diskMargin = 256ll * 1024 * 1024;
    // Free bytes on the file system holding a folder.
    std::function<qint64(const QString& folder)> freeBytes = defaultFreeBytes;
    // Plain http to 127.0.0.1 or localhost, for tests against a local server; https otherwise.
    bool allowLoopbackHttp = false;
    // What the stall checks and the waits before a resume run on.
    Clock* clock = &Clock::system();
    // Whether a host name has an address; answers on the context's thread while it lives.
    using HostLookup = std::function<void(const QString& host, QObject* context,
                                          std::function<void(bool found)> answer)>;
    HostLookup lookUpHost = defaultLookUpHost;

    static qint64 defaultFreeBytes(const QString& folder);
    static void defaultLookUpHost(const QString& host, QObject* context,
                                  std::function<void(bool found)> answer);
};

} // namespace zorvik
