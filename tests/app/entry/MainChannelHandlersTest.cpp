#include "app/entry/MainChannelHandlers.h"
#include "app/core/channels/MenuChannelRouter.h"
#include "app/core/engine/AppEngine.h"
#include "app/core/engine/SettingsDrawerOpener.h"
#include "app/core/telemetry/TelemetryTracker.h"
#include "channel/MethodChannel.h"

#include "support/FutureWait.h"

#include <gtest/gtest.h>

using namespace zorvik;
using zorvik::test::waitUntil;

namespace {

struct RecordingTelemetry : TelemetryTracker {
    QList<int> shortcuts;
    QList<std::pair<QString, QMap<QString, QString>>> events;
    void trackGlobalShortcut(int id) override { shortcuts << id; }
    void track(const QString& name, const QMap<QString, QString>& props) override {
        events << std::make_pair(name, props);
    }
};

struct CountingOpener : SettingsDrawerOpener {
    int opened = 0;
    void openSettingsDrawer() override { ++opened; }
};

struct MainEngine {
    AppEngine engine{nullptr, PlatformServices{}};
    MethodChannel host{MenuChannelRouter::kChannelName};
    MainEngine() {
        MethodChannel::link(host, engine.channel());
        MainChannelHandlers::registerOpenSettings(engine);
        MainChannelHandlers::registerTelemetry(engine);
    }
    void send(const QString& method, const QVariant& args = {}) {
        bool answered = false;
        host.invokeMethod(method, args, [&](const MethodResult& r) {
            EXPECT_TRUE(r.isSuccess());
            answered = true;
        });
        ASSERT_TRUE(waitUntil([&] { return answered; }));
    }
};

} // namespace

TEST(MainChannelHandlersTest, OpenSettingsActsOnlyOnceThePageExists) {
    MainEngine m;
    m.send("openSettings"); // no page yet: nothing happens
    auto opener = std::make_shared<CountingOpener>();
    m.engine.services().put<SettingsDrawerOpener>(opener);
    m.send("openSettings");
    m.send("openSettings", 42); // arguments are not read
    EXPECT_EQ(opener->opened, 2);
}

TEST(MainChannelHandlersTest, ShortcutUsedNeedsAnIntegerId) {
    MainEngine m;
    auto telemetry = std::make_shared<RecordingTelemetry>();
    m.engine.services().put<TelemetryTracker>(telemetry);
    for (const QVariant& args :
         {QVariant(QVariantMap{{"id", 3}}), QVariant(QVariantMap{{"id", "3"}}),
          QVariant(QVariantMap{{"id", 3.0}}), QVariant(QVariantMap{}), QVariant(QVariantList{3}),
          QVariant()})
        m.send("shortcutUsed", args);
    EXPECT_EQ(telemetry->shortcuts, (QList<int>{3}));
}

TEST(MainChannelHandlersTest, TelemetryEventTakesTextFormsOfItsProperties) {
    MainEngine m;
    auto telemetry = std::make_shared<RecordingTelemetry>();
    m.engine.services().put<TelemetryTracker>(telemetry);
    m.send("telemetryEvent",
           QVariantMap{{"name", "panel_opened"},
                       {"props", QVariantMap{{"count", 5}, {"ok", true}, {"kind", "text"}}}});
    m.send("telemetryEvent", QVariantMap{{"name", "no_props"}, {"props", "not a map"}});
    m.send("telemetryEvent", QVariantMap{{"name", ""}});
    m.send("telemetryEvent", QVariantMap{{"name", 7}});
    m.send("telemetryEvent", "telemetry");
    ASSERT_EQ(telemetry->events.size(), 2);
    EXPECT_EQ(telemetry->events[0].first, "panel_opened");
    const QMap<QString, QString> expected{{"count", "5"}, {"ok", "true"}, {"kind", "text"}};
    EXPECT_EQ(telemetry->events[0].second, expected);
    EXPECT_EQ(telemetry->events[1].first, "no_props");
    EXPECT_TRUE(telemetry->events[1].second.isEmpty());
}
