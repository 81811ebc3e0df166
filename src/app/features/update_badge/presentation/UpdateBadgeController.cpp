/*
 * Shows an update badge from the host's update state, which arrives two ways: the host pushes
 * kUpdateAvailable, and at construction the controller asks once for the current state. The
 * pushed_ flag lets a push win over the answer to that request, whichever arrives first. install
 * keeps a single controller in the engine's services.
 */
#include "app/features/update_badge/presentation/UpdateBadgeController.h"

#include "app/core/channels/ChannelException.h"
#include "app/core/channels/MenuChannelRouter.h"
#include "app/core/channels/MissingImplementationException.h"
#include "app/core/engine/AppEngine.h"
#include "app/core/engine/EngineSingleton.h"
#include "channel/ChannelArguments.h"
#include "channel/MenuMethods.h"
#include "channel/UpdateState.h"
#include "ground/logging/LogCategories.h"

namespace zorvik {

UpdateBadgeController::UpdateBadgeController(MenuChannelRouter& router) : router_(router) {
    router_.addHandler(QString::fromLatin1(MenuMethods::kUpdateAvailable),
                       [this](const MethodCall& call) {
                           // Arguments that UpdateState cannot read are ignored; a state with no
                           // version clears the badge.
                           if (const auto state = UpdateState::fromMap(call.arguments)) {
                               pushed_ = true;
                               setAvailableVersion(state->version.value_or(QString()));
                           }
                           return QtFuture::makeReadyFuture();
                       });
    // The handler is registered before asking, so a push that arrives during the request is not
    // missed.
    requestInitialState();
}

UpdateBadgeController::~UpdateBadgeController() {
    router_.removeHandler(QString::fromLatin1(MenuMethods::kUpdateAvailable));
}

UpdateBadgeController* UpdateBadgeController::create(QQmlEngine* qml, QJSEngine*) {
    return engineSingleton<UpdateBadgeController>(qml);
}

UpdateBadgeController& UpdateBadgeController::install(AppEngine& engine) {
    // A second install returns the existing controller instead of registering another handler for
    // the same method.
    if (auto* existing = engine.services().tryFind<UpdateBadgeController>())
        return *existing;
    return engine.services().putPermanent(
        std::make_shared<UpdateBadgeController>(MenuChannelRouter::instance(engine)));
}

void UpdateBadgeController::requestInitialState() {
    router_.invoke(QString::fromLatin1(MenuMethods::kUpdateState))
        .then(this,
              [this](const QVariant& answer) {
                  // Once a push has arrived, this answer is ignored, since the push is taken as
                  // the newer state.
                  if (!pushed_)
                      setAvailableVersion(
                          ChannelArguments::stringValue(answer).value_or(QString()));
              })
        .onFailed(this, [](const ChannelException&) {})
        .onFailed(this, [](const MissingImplementationException&) {})
        .onFailed(this,
                  [] { qCWarning(lcUpdate).noquote() << "[Update] the update state is unknown"; });
}

QString UpdateBadgeController::badgeText() const {
    // No version means no badge; for example, version "2.1" gives "Update: v2.1".
    if (availableVersion_.isEmpty())
        return {};
    return QStringLiteral("Update: v") + availableVersion_;
}

void UpdateBadgeController::openUpdateDialog() {
    router_.invoke(QString::fromLatin1(MenuMethods::kUpdateCheck))
        .onFailed(this, [](const ChannelException&) { return QVariant(); })
        .onFailed(this, [](const MissingImplementationException&) { return QVariant(); })
        .onFailed(this, [] {
            qCWarning(lcUpdate).noquote() << "[Update] the update check could not be asked for";
            return QVariant();
        });
}

void UpdateBadgeController::setAvailableVersion(const QString& version) {
    // An equal version emits nothing.
    if (availableVersion_ == version)
        return;
    availableVersion_ = version;
    emit availableVersionChanged();
}

} // namespace zorvik
