#pragma once

#include "app/common/PrivacySetting.h"

#include <QObject>
#include <QQmlEngine>

#include <memory>

namespace zorvik {

class TelemetryService;

// The "Privacy" switch of the settings drawer. In a build without a backend address the switch
// stays off and says why; a choice that could not be stored says so too.
class TelemetrySettingsController : public QObject, public PrivacySetting {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
    Q_PROPERTY(bool available READ available CONSTANT)
    Q_PROPERTY(QString note READ note NOTIFY noteChanged)
public:
    static constexpr char kUnavailableNote[] =
        "Off in this build: it has no address to send usage stats to.";
    static constexpr char kNotSavedNote[] =
        "This choice could not be saved; it holds until Zorvik quits.";

    explicit TelemetrySettingsController(std::shared_ptr<TelemetryService> service);

    static TelemetrySettingsController* create(QQmlEngine* qml, QJSEngine*);

    bool enabled() const { return enabled_; }
    bool available() const;
    QString note() const { return note_; }
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void toggle(bool value);

signals:
    void enabledChanged();
    void noteChanged();

private:
    void setFlag(bool value);
    void setNote(const QString& note);

    std::shared_ptr<TelemetryService> service_;
    bool enabled_ = true;
    QString note_;
};

} // namespace zorvik
