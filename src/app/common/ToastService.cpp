#include "app/common/ToastService.h"

#include "app/core/di/ServiceContainer.h"
#include "app/core/engine/AppEngine.h"

namespace zorvik {
namespace {

// Material's red, orange and blue; every kind at 90 % opacity.
QColor translucent(QRgb rgb) {
    QColor colour = QColor::fromRgb(rgb);
    colour.setAlphaF(0.9f);
    return colour;
}

} // namespace

const QColor ToastService::kSuccessColor = translucent(0xB625F7);
const QColor ToastService::kErrorColor = translucent(0xF44336);
const QColor ToastService::kWarningColor = translucent(0xFF9800);
const QColor ToastService::kInfoColor = translucent(0x2196F3);

ToastService& ToastService::instance(AppEngine& engine) {
    ServiceContainer& services = engine.services();
    if (auto* service = services.tryFind<ToastService>())
        return *service;
    return services.putPermanent(std::make_shared<ToastService>());
}

void ToastService::showSuccess(const QString& message) {
    _showToast(message, kSuccessColor, kSuccessDurationMs, false);
}

void ToastService::showError(const QString& message) {
    _showToast(message, kErrorColor, kErrorDurationMs, false);
}

void ToastService::showWarning(const QString& message) {
    _showToast(message, kWarningColor, kWarningDurationMs, false);
}

void ToastService::showInfo(const QString& message, bool showAtTop) {
    _showToast(message, kInfoColor, kInfoDurationMs, showAtTop);
}

void ToastService::attachOverlay() {
    ++overlays_;
}

void ToastService::detachOverlay() {
    if (overlays_ > 0)
        --overlays_;
}

void ToastService::remove(int serial) {
    if (!current_ || current_->serial != serial)
        return;
    current_.reset();
    emit currentChanged();
}

void ToastService::_showToast(const QString& message, const QColor& colour, int durationMs,
                              bool showAtTop) {
    const bool replaced = current_.has_value();
    current_.reset();
    if (overlays_ == 0) {
        if (replaced)
            emit currentChanged();
        return;
    }
    current_ = Toast{++lastSerial_, message, colour, durationMs, showAtTop};
    emit currentChanged();
}

} // namespace zorvik
