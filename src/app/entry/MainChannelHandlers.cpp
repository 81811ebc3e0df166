#include "app/entry/MainChannelHandlers.h"

#include "app/core/channels/MenuChannelRouter.h"
#include "app/core/engine/AppEngine.h"
#include "app/core/engine/SettingsDrawerOpener.h"
#include "app/core/telemetry/TelemetryTracker.h"
#include "channel/MenuMethods.h"
#include "channel/ShortcutUsed.h"
#include "channel/TelemetryEventPayload.h"

#include <QFuture>

namespace zorvik {

void MainChannelHandlers::registerOpenSettings(AppEngine& engine) {
    AppEngine* e = &engine;
    MenuChannelRouter::instance(engine).addHandler(
        MenuMethods::kOpenSettings, [e](const MethodCall&) {
            if (auto* opener = e->services().tryFind<SettingsDrawerOpener>())
                opener->openSettingsDrawer();
            return QtFuture::makeReadyFuture();
        });
}

void MainChannelHandlers::registerTelemetry(AppEngine& engine) {
    AppEngine* e = &engine;
    MenuChannelRouter& router = MenuChannelRouter::instance(engine);
    router.addHandler(MenuMethods::kShortcutUsed, [e](const MethodCall& call) {
        const std::optional<int> id = ShortcutUsed::fromMap(call.arguments).id;
        auto* telemetry = e->services().tryFind<TelemetryTracker>();
        if (id && telemetry)
            telemetry->trackGlobalShortcut(*id);
        return QtFuture::makeReadyFuture();
    });
    router.addHandler(MenuMethods::kTelemetryEvent, [e](const MethodCall& call) {
        const TelemetryEventPayload event = TelemetryEventPayload::fromMap(call.arguments);
        auto* telemetry = e->services().tryFind<TelemetryTracker>();
        // An event without a name is not counted.
        if (!event.name.isEmpty() && telemetry)
            telemetry->track(event.name, event.props);
        return QtFuture::makeReadyFuture();
    });
}

} // namespace zorvik
