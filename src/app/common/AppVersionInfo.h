#pragma once

#include "platform/AppVersion.h"

#include <QObject>
#include <QQmlEngine>

namespace zorvik {

// The App's version as the host gave it, for the version label of every window.
class AppVersionInfo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString buildNumber READ buildNumber CONSTANT)
    // "v1.4.0 (27)"; empty while the version is not known.
    Q_PROPERTY(QString label READ label CONSTANT)
public:
    explicit AppVersionInfo(AppVersion version) : version_(std::move(version)) {}

    static AppVersionInfo* create(QQmlEngine* qml, QJSEngine*);

    QString version() const { return version_.version; }
    QString buildNumber() const { return version_.buildNumber; }
    QString label() const;

private:
    AppVersion version_;
};

} // namespace zorvik
