#include "app/entry/MainChannelHandlers.h"

#include "app/core/channels/MenuChannelRouter.h"
#include "app/core/engine/AppEngine.h"
#include "app/core/engine/SettingsDrawerOpener.h"
#include "app/core/telemetry/TelemetryTracker.h"
#include "channel/ChannelArguments.h"
#include "channel/MenuMethods.h"
#include "channel/StrictChannelArguments.h"

#include <QFuture>

#include <limits>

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
        const auto id = readShortcutId(call.arguments);
        auto* telemetry = e->services().tryFind<TelemetryTracker>();
        if (id && telemetry)
            telemetry->trackGlobalShortcut(*id);
        return QtFuture::makeReadyFuture();
    });
    router.addHandler(MenuMethods::kTelemetryEvent, [e](const MethodCall& call) {
        const auto event = readTelemetryEvent(call.arguments);
        auto* telemetry = e->services().tryFind<TelemetryTracker>();
        if (event && telemetry)
            telemetry->track(event->name, event->properties);
        return QtFuture::makeReadyFuture();
    });
}

std::optional<int> MainChannelHandlers::readShortcutId(const QVariant& arguments) {
    const std::optional<qint64> value = ChannelArguments(arguments).optionalInteger("id");
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*value);
}

std::optional<MainChannelHandlers::TelemetryEventArgs>
MainChannelHandlers::readTelemetryEvent(const QVariant& arguments) {
    const ChannelArguments args(arguments);
    const QString name = args.string("name");
    if (name.isEmpty())
        return std::nullopt;
    TelemetryEventArgs event{name, {}};
    const QVariantMap entries = args.map("props");
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        event.properties.insert(it.key(), StrictChannelArguments::textForm(it.value()));
    return event;
}

} // namespace zorvik
