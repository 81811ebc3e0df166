/*
 * Owns one engine's QML engine, service container and menu channel, and builds the root view into
 * the host's window. The QML engine is made on first use and tagged with a property that points
 * back to this AppEngine, so of() can find the owner from engine-scoped singletons. runRootView
 * either builds at once or, while the view is held, stores only the latest request for
 * releaseRootView to replay. A build reports failure through the log and startFailed, and success
 * through rootViewReady.
 */
#include "app/core/engine/AppEngine.h"

#include "app/core/channels/MenuChannelRouter.h"
#include "channel/MethodChannel.h"
#include "ground/logging/LogCategories.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <utility>

namespace zorvik {

namespace {

// Where the QML engine keeps its AppEngine, for the engine-scoped singletons.
constexpr char kOwnerProperty[] = "_zorvikAppEngine";

} // namespace

AppEngine::AppEngine(QQuickWindow* window, const PlatformServices& platform, QObject* parent)
    : QObject(parent), platform_(platform), window_(window),
      channel_(std::make_unique<MethodChannel>(MenuChannelRouter::kChannelName)),
      services_(std::make_unique<ServiceContainer>()) {}

QQmlEngine& AppEngine::qml() {
    if (!qml_) {
        qml_ = std::make_unique<QQmlEngine>();
        qml_->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The owner is stored as a dynamic property; of() reads it back, and qobject_cast rejects
        // anything that is not an AppEngine.
        qml_->setProperty(kOwnerProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    }
    return *qml_;
}

AppEngine* AppEngine::of(QQmlEngine* qml) {
    return qml ? qobject_cast<AppEngine*>(qml->property(kOwnerProperty).value<QObject*>())
               : nullptr;
}

AppEngine::~AppEngine() {
    // Views go before the services they bind to, and services before the channel they use.
    delete root_.data();
    qml_.reset();
    services_.reset();
}

bool AppEngine::runRootView(const QString& qmlPath, const QVariantMap& properties) {
    const RootViewRequest request{qmlPath, properties};
    if (held_) {
        // A later request made while held replaces the earlier one, so only the last request is
        // built on release.
        heldRequest_ = request;
        return true;
    }
    return build(request);
}

void AppEngine::holdRootView() {
    held_ = true;
}

void AppEngine::releaseRootView() {
    if (!held_)
        return;
    held_ = false;
    // exchange clears the stored request before replaying it. held_ is already false, so
    // runRootView builds at once instead of storing the request again.
    if (const std::optional<RootViewRequest> request = std::exchange(heldRequest_, std::nullopt))
        runRootView(request->qmlPath, request->properties);
}

bool AppEngine::build(const RootViewRequest& request) {
    const QString& qmlPath = request.qmlPath;
    // Paths are relative to the Zorvik module: "shell/MainApp.qml" becomes
    // "qrc:/qt/qml/Zorvik/shell/MainApp.qml".
    QQmlComponent component(&qml(), QUrl(QStringLiteral("qrc:/qt/qml/Zorvik/") + qmlPath));
    if (component.isError()) {
        reportStartFailure("cannot load " + qmlPath + ": " + component.errorString());
        return false;
    }
    QObject* object = component.createWithInitialProperties(request.properties);
    auto* item = qobject_cast<QQuickItem*>(object);
    // A failed creation (null) and an object that is not an item both end here; the non-item is
    // deleted because nothing would own it.
    if (!item) {
        delete object;
        reportStartFailure(qmlPath + " is not an item: " + component.errorString());
        return false;
    }
    if (window_) {
        item->setParentItem(window_->contentItem());
        item->setSize(window_->contentItem()->size());
        // The item follows the content item's width and height through these connections. Passing
        // item as the context disconnects them when the item is destroyed.
        QObject::connect(window_->contentItem(), &QQuickItem::widthChanged, item,
                         [item, w = window_] { item->setWidth(w->contentItem()->width()); });
        QObject::connect(window_->contentItem(), &QQuickItem::heightChanged, item,
                         [item, w = window_] { item->setHeight(w->contentItem()->height()); });
    }
    root_ = item;
    emit rootViewReady();
    return true;
}

void AppEngine::reportStartFailure(const QString& reason) {
    qCCritical(lcEngine).noquote() << "[Engine]" << reason;
    emit startFailed(reason);
}

} // namespace zorvik
