#pragma once

#include <QObject>
#include <QQmlEngine>

namespace zorvik {

class AppEngine;

// Readies the settings drawer's controllers just before each opening: registered at the first
// (a first lookup builds a controller, which loads itself), reloaded at a later one. The drawer
// gets them as its required properties.
class SettingsDrawerOpening : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Whether the privacy setting exists: only then has the drawer its section.
    Q_PROPERTY(bool hasPrivacy READ hasPrivacy NOTIFY hasPrivacyChanged)
public:
    explicit SettingsDrawerOpening(AppEngine& engine);

    static SettingsDrawerOpening* create(QQmlEngine* qml, QJSEngine*);

    bool hasPrivacy() const { return hasPrivacy_; }

    void prepare();

signals:
    void hasPrivacyChanged();

private:
    void registerOrReload();

    AppEngine& engine_;
    bool hasPrivacy_ = false;
};

} // namespace zorvik
