#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace zorvik {

class AppEngine;
class MenuChannelRouter;

// The engine's knowledge of a waiting update: pushed by the host with "updateAvailable" and asked
// for once at start with "updateState". An empty version means no update is known.
class UpdateBadgeController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString availableVersion READ availableVersion NOTIFY availableVersionChanged)
    // "Update: v" and the version; empty while none is known.
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY availableVersionChanged)
public:
    explicit UpdateBadgeController(MenuChannelRouter& router);
    ~UpdateBadgeController() override;

    static UpdateBadgeController* create(QQmlEngine* qml, QJSEngine*);
    // Registers it permanently in the engine, once.
    static UpdateBadgeController& install(AppEngine& engine);

    QString availableVersion() const { return availableVersion_; }
    QString badgeText() const;
    Q_INVOKABLE void openUpdateDialog();

signals:
    void availableVersionChanged();

private:
    void requestInitialState();
    void setAvailableVersion(const QString& version);

    MenuChannelRouter& router_;
    QString availableVersion_;
    // Once the host has pushed a version, the answer to the start-up question is older news.
    bool pushed_ = false;
};

} // namespace zorvik
