#pragma once

#include "platform/PlatformServices.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QQuickWindow;

namespace zorvik {

class AppEngine;
class MethodChannel;

// The host's side of one engine: starts the App's entry point by name in a window, hands it the
// platform services, and holds the host's end of its menu channel.
class EngineHost : public QObject {
    Q_OBJECT
public:
    EngineHost(const QString& entryPoint, QQuickWindow* window, const PlatformServices& services,
               QObject* parent = nullptr);
    ~EngineHost() override;

    // Runs the entry point; false when the App has no entry point of that name or it failed at
    // once. Its root view may come later: see ready() and failed().
    bool start();
    bool isReady() const;
    // A root view held before start() is built only once released.
    void holdRootView();
    void releaseRootView();

    MethodChannel& channel() { return *channel_; }
    AppEngine& engine() { return *engine_; }
    const QString& entryPoint() const { return entryPoint_; }

signals:
    void ready();
    void failed();

private:
    QString entryPoint_;
    std::unique_ptr<AppEngine> engine_;
    std::unique_ptr<MethodChannel> channel_;
};

} // namespace zorvik
