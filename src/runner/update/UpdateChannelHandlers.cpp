#include "runner/update/UpdateChannelHandlers.h"

#include "channel/MenuMethods.h"
#include "runner/update/UpdaterService.h"

#include <QPointer>
#include <QTimer>

namespace zorvik {

bool UpdateChannelHandlers::handle(UpdaterService& service, const MethodCall& call,
                                   const MethodChannel::Reply& answer) {
    if (call.method == QLatin1String(MenuMethods::kUpdateState)) {
        const std::optional<QString>& version = service.availableVersion();
        answer(MethodResult::success(version ? QVariant(*version) : QVariant()));
        return true;
    }
    if (call.method == QLatin1String(MenuMethods::kUpdateCheck)) {
        answer(MethodResult::success());
        // After the answer has gone out.
        QTimer::singleShot(0, &service, [target = QPointer<UpdaterService>(&service)] {
            if (target)
                target->checkForUpdates();
        });
        return true;
    }
    return false;
}

HostMethodHandler UpdateChannelHandlers::handlerFor(UpdaterService& service) {
    return [&service](const MethodCall& call, const MethodChannel::Reply& answer) {
        return handle(service, call, answer);
    };
}

} // namespace zorvik
