/*
 * Checks the update badge controller against a scripted host. The host channel answers the
 * start-up "updateState" question as each test chooses, counts "updateCheck" calls and pushes
 * "updateAvailable" to the engine. Installing the controller asks for the state once, and each
 * push then sets or clears the version the badge shows. The last test loads the badge's QML and
 * checks that it shows the version, asks for one check when the update dialog opens, and hides
 * once no version is left.
 */
#include "app/features/update_badge/presentation/UpdateBadgeController.h"
#include "app/core/channels/MenuChannelRouter.h"
#include "app/core/engine/AppEngine.h"
#include "channel/MethodChannel.h"

#include "support/FutureWait.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <gtest/gtest.h>

using namespace zorvik;
using zorvik::test::waitUntil;

namespace {

// An engine whose host answers "updateState" as scripted and counts "updateCheck".
struct BadgeEngine {
    AppEngine engine{nullptr, PlatformServices{}};
    MethodChannel host{MenuChannelRouter::kChannelName};
    std::function<void(const MethodChannel::Reply&)> answerState;
    int checks = 0;
    int stateQuestions = 0;

    // The state function receives the reply to "updateState" and may answer at once or keep the
    // reply for later, as the late-answer test does.
    explicit BadgeEngine(std::function<void(const MethodChannel::Reply&)> state)
        : answerState(std::move(state)) {
        MethodChannel::link(host, engine.channel());
        // Any method other than the two the badge uses is answered as not implemented.
        host.setMethodCallHandler([this](const MethodCall& call, const MethodChannel::Reply& r) {
            if (call.method == "updateState") {
                ++stateQuestions;
                answerState(r);
            } else if (call.method == "updateCheck") {
                ++checks;
                r(MethodResult::success());
            } else {
                r(MethodResult::notImplemented());
            }
        });
    }
    // Pushes from the host and waits until the engine has replied, so the push has been handled
    // before the caller checks the badge.
    void push(const QVariant& arguments) {
        bool answered = false;
        host.invokeMethod("updateAvailable", arguments,
                          [&](const MethodResult&) { answered = true; });
        ASSERT_TRUE(waitUntil([&] { return answered; }));
    }
};

} // namespace

// Only a string answer to the start-up question sets a version; no value, not implemented, an
// error or a number all leave it empty. Later pushes must be a map or null. A map with a string
// version sets it, a non-string or null version clears it, and a list is ignored. Installing twice
// returns the same controller.
TEST(UpdateBadgeControllerTest, TheStartUpAnswerAndLaterPushesSetTheVersion) {
    struct Case {
        const char* name;
        std::function<void(const MethodChannel::Reply&)> state;
        QString version;
    };
    const Case cases[] = {
        {"a waiting version", [](auto r) { r(MethodResult::success(QString("1.3.0"))); }, "1.3.0"},
        {"none", [](auto r) { r(MethodResult::success()); }, ""},
        {"no update methods", [](auto r) { r(MethodResult::notImplemented()); }, ""},
        {"an error", [](auto r) { r(MethodResult::error("BAD_ARGS", "no")); }, ""},
        {"a version that is no string", [](auto r) { r(MethodResult::success(qint64(3))); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BadgeEngine b(c.state);
        UpdateBadgeController& badge = UpdateBadgeController::install(b.engine);
        ASSERT_TRUE(waitUntil([&] { return b.stateQuestions == 1; }));
        // Gives the start-up reply one more pass of the event loop so it is applied before the
        // check.
        QCoreApplication::processEvents();
        EXPECT_EQ(badge.availableVersion(), c.version);
        b.push(QVariantMap{{"version", "2.0.0"}});
        EXPECT_EQ(badge.availableVersion(), "2.0.0");
        EXPECT_EQ(badge.badgeText(), "Update: v2.0.0");
        b.push(QVariantList{"3.0.0"}); // neither a map nor null: ignored
        EXPECT_EQ(badge.availableVersion(), "2.0.0");
        b.push(QVariantMap{{"version", qint64(3)}});
        EXPECT_EQ(badge.availableVersion(), "");
        b.push(QVariantMap{{"version", "2.0.0"}});
        b.push(QVariantMap{{"version", QVariant()}});
        EXPECT_EQ(badge.availableVersion(), "");
        EXPECT_EQ(badge.badgeText(), "");
        EXPECT_EQ(&UpdateBadgeController::install(b.engine), &badge);
    }
}

// The start-up reply is kept and answered only after a newer push, and that older answer must not
// replace the pushed version.
TEST(UpdateBadgeControllerTest, ALateStartUpAnswerDoesNotOverwriteANewerPush) {
    MethodChannel::Reply pending;
    BadgeEngine b([&](const MethodChannel::Reply& r) { pending = r; });
    UpdateBadgeController& badge = UpdateBadgeController::install(b.engine);
    ASSERT_TRUE(waitUntil([&] { return bool(pending); }));
    b.push(QVariantMap{{"version", "2.0.0"}});
    pending(MethodResult::success(QString("1.9.0")));
    // Two passes of the event loop give the late reply every chance to land before the check.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(badge.availableVersion(), "2.0.0");
}

// openUpdateDialog sends exactly one updateCheck to the host. A null push then clears the version,
// and the badge hides, shrinks to zero width and shows no text.
TEST(UpdateBadgeControllerTest, TheBadgeShowsTheVersionAndATapAsksForOneCheck) {
    BadgeEngine b([](auto r) { r(MethodResult::success(QString("1.3.0"))); });
    UpdateBadgeController& badge = UpdateBadgeController::install(b.engine);
    ASSERT_TRUE(waitUntil([&] { return badge.availableVersion() == "1.3.0"; }));
    QQmlComponent component(
        &b.engine.qml(),
        QUrl("qrc:/qt/qml/Zorvik/features/update_badge/presentation/UpdateBadge.qml"));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    auto* item = qobject_cast<QQuickItem*>(object.get());
    EXPECT_TRUE(item->isVisible());
    // Collects the text of every QQuickText below the badge, so an empty list means no text is
    // laid out.
    const auto texts = [item] {
        QStringList shown;
        for (const QQuickItem* child : item->findChildren<QQuickItem*>()) {
            if (child->inherits("QQuickText"))
                shown << child->property("text").toString();
        }
        return shown;
    };
    EXPECT_TRUE(texts().contains("Update: v1.3.0"));

    badge.openUpdateDialog();
    ASSERT_TRUE(waitUntil([&] { return b.checks == 1; }));
    b.push(QVariant());
    EXPECT_FALSE(item->isVisible());
    EXPECT_EQ(item->implicitWidth(), 0);
    EXPECT_TRUE(texts().isEmpty()) << "a hidden badge lays out no text";
}
