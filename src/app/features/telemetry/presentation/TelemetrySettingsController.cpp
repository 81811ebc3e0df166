#include "app/features/telemetry/presentation/TelemetrySettingsController.h"

#include "app/core/engine/EngineSingleton.h"
#include "app/features/telemetry/domain/TelemetryService.h"

namespace zorvik {

TelemetrySettingsController::TelemetrySettingsController(std::shared_ptr<TelemetryService> service)
    : service_(std::move(service)) {
    load();
}

TelemetrySettingsController* TelemetrySettingsController::create(QQmlEngine* qml, QJSEngine*) {
    return engineSingleton<TelemetrySettingsController>(qml);
}

void TelemetrySettingsController::load() {
    setFlag(service_->enabled());
}

void TelemetrySettingsController::toggle(bool value) {
    setFlag(value);
    service_->setEnabled(value);
}

void TelemetrySettingsController::setFlag(bool value) {
    if (enabled_ == value)
        return;
    enabled_ = value;
    emit enabledChanged();
}

} // namespace zorvik
