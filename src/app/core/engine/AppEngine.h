#pragma once

#include "app/AppExport.h"
#include "app/core/di/ServiceContainer.h"
#include "ground/async/Clock.h"
#include "platform/PlatformServices.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QVariantMap>

#include <memory>
#include <optional>

class QQmlEngine;

namespace zorvik {

class MethodChannel;

// One engine of the App: its own QML engine (own JavaScript heap), its own service container and
// its own end of the menu channel. Engines share nothing in memory.
class ZORVIK_APP_EXPORT AppEngine : public QObject {
    Q_OBJECT
public:
    // The window belongs to the host; the engine draws its root view into it.
    AppEngine(QQuickWindow* window, const PlatformServices& platform, QObject* parent = nullptr);
    ~AppEngine() override;

    // The engine whose QML engine this is; null for a QML engine of no AppEngine.
    static AppEngine* of(QQmlEngine* qml);

    // Made on first use: an engine whose view waits builds no QML engine until then.
    QQmlEngine& qml();
    ServiceContainer& services() { return *services_; }
    MethodChannel& channel() { return *channel_; }
    const PlatformServices& platform() const { return platform_; }
    QQuickWindow* window() const { return window_; }
    QQuickItem* rootItem() const { return root_; }
    // The clock every waiting object of the engine uses; the system's unless a test sets one
    // before the entry point runs.
    Clock& clock() const { return *clock_; }
    void setClock(Clock& clock) { clock_ = &clock; }

    // Builds the root view from a QML file of the Zorvik module (path inside the module, such as
    // "shell/MainApp.qml") and fills the window with it. Returns false (and
    // logs why) when the view could not be built. A held view is built once released:
    // rootViewReady or startFailed tells.
    bool runRootView(const QString& qmlPath, const QVariantMap& properties = {});
    // A held engine keeps its root view unbuilt until released: the host builds the panels'
    // views after the main window's first frame, or when a panel is shown before that.
    void holdRootView();
    void releaseRootView();
    // An entry point whose later steps failed says so here; startFailed follows.
    void reportStartFailure(const QString& reason);

signals:
    void rootViewReady();
    // The root view could not be built.
    void startFailed(const QString& reason);

private:
    struct RootViewRequest {
        QString qmlPath;
        QVariantMap properties;
    };

    bool build(const RootViewRequest& request);

    PlatformServices platform_;
    Clock* clock_ = &Clock::system();
    QPointer<QQuickWindow> window_;
    std::unique_ptr<MethodChannel> channel_;
    std::unique_ptr<QQmlEngine> qml_;
    std::unique_ptr<ServiceContainer> services_;
    QPointer<QQuickItem> root_;
    bool held_ = false;
    std::optional<RootViewRequest> heldRequest_;
};

} // namespace zorvik
