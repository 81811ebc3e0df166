#pragma once

#include <QObject>
#include <QQmlEngine>

#include <memory>

namespace zorvik {

class TelemetryService;

// The "Privacy" switch of the settings drawer.
class TelemetrySettingsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
public:
    explicit TelemetrySettingsController(std::shared_ptr<TelemetryService> service);

    static TelemetrySettingsController* create(QQmlEngine* qml, QJSEngine*);

    bool enabled() const { return enabled_; }
    Q_INVOKABLE void load();
    Q_INVOKABLE void toggle(bool value);

signals:
    void enabledChanged();

private:
    void setFlag(bool value);

    std::shared_ptr<TelemetryService> service_;
    bool enabled_ = true;
};

} // namespace zorvik
