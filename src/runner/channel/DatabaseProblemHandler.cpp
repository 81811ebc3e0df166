#include "runner/channel/DatabaseProblemHandler.h"

#include "channel/DatabaseProblem.h"
#include "channel/MenuMethods.h"
#include "channel/MethodResult.h"
#include "ground/logging/LogCategories.h"
#include "platform/DesktopNotifier.h"

namespace zorvik {

bool DatabaseProblemHandler::handle(const MethodCall& call, const MethodChannel::Reply& answer,
                                    const MethodChannel* sender) {
    if (call.method != QLatin1String(MenuMethods::kDatabaseUnavailable))
        return false;
    const DatabaseProblem problem = DatabaseProblem::fromMap(call.arguments);
    const QString& message = problem.message;
    answer(MethodResult::success());
    if (message.isEmpty())
        return true;
    qCWarning(lcDatabase).noquote() << "[Database]" << message;
    // Both engines that open the file find the same problem: the desktop hears of it once.
    if (message != lastNotified_ && notifier_) {
        lastNotified_ = message;
        notifier_->notify(QString::fromUtf8(kTitle), message);
    }
    for (const QPointer<MethodChannel>& engine : engines_) {
        if (engine && engine != sender)
            engine->invokeMethod(MenuMethods::kDatabaseUnavailable, problem.toMap());
    }
    return true;
}

} // namespace zorvik
