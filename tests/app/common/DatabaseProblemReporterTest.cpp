#include "app/common/DatabaseProblemReporter.h"

#include "app/core/channels/MenuChannelRouter.h"
#include "app/core/engine/AppEngine.h"
#include "app/db/AppDatabase.h"
#include "app/db/DatabaseConnection.h"
#include "channel/MenuMethods.h"
#include "channel/MethodChannel.h"
#include "platform/PlatformServices.h"
#include "platform/fake/TempAppDirectories.h"
#include "support/FutureWait.h"
#include "support/RecordingToastService.h"

#include <QFile>
#include <QWindow>
#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::test;

namespace {

// An engine whose host end records what it is told, over a database file that is not one.
class DatabaseProblemReporterTest : public testing::Test {
protected:
    void SetUp() override {
        PlatformServices services;
        services.directories = &directories;
        engine = std::make_unique<AppEngine>(nullptr, services);
        MethodChannel::link(host, engine->channel());
        host.setMethodCallHandler([this](const MethodCall& call, const MethodChannel::Reply& r) {
            hostCalls << call;
            r(MethodResult::success());
        });
        path = directories.appDataDir() + "/my_database.sqlite";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, 'x'));
        file.close();
        database = std::make_shared<AppDatabase>(path);
        new DatabaseProblemReporter(*database, toasts, MenuChannelRouter::instance(*engine),
                                    &window);
    }
    void TearDown() override {
        database.reset();
        engine.reset();
    }

    void write() {
        QFuture<void> write = database->write([](DatabaseConnection&) {}, DatabaseTables());
        ASSERT_TRUE(waitFor(write));
    }

    void showWindow() {
        window.show();
        ASSERT_TRUE(waitUntil([this] { return window.isVisible(); }));
        window.hide();
    }

    QStringList toHost() const {
        QStringList messages;
        for (const MethodCall& c : hostCalls) {
            if (c.method == QLatin1String(MenuMethods::kDatabaseUnavailable))
                messages << c.arguments.toMap().value("message").toString();
        }
        return messages;
    }

    TempAppDirectories directories;
    std::unique_ptr<AppEngine> engine;
    MethodChannel host{MenuChannelRouter::kChannelName};
    QList<MethodCall> hostCalls;
    RecordingToastService toasts;
    QString path;
    QWindow window;
    std::shared_ptr<AppDatabase> database;
};

} // namespace

// This window shows the problem and the host hears of it once, with the file's path; a second
// failure of the same kind says nothing more.
TEST_F(DatabaseProblemReporterTest, AnUnusableFileIsShownHereAndToldToTheHostOnce) {
    write();
    write();
    ASSERT_TRUE(waitUntil([this] { return !toHost().isEmpty(); }));
    ASSERT_EQ(toasts.shown.size(), 1);
    EXPECT_EQ(toasts.shown[0].first, "error");
    const QString message = toasts.shown[0].second;
    EXPECT_TRUE(message.contains(path)) << message.toStdString();
    EXPECT_TRUE(message.contains("damaged")) << message.toStdString();
    EXPECT_EQ(toHost(), QStringList{message});
}

// What another engine ran into reaches this window through the host; a call without a message,
// or with one that is no string, shows nothing.
TEST_F(DatabaseProblemReporterTest, TheHostsReportOfAnotherEngineShowsAsAToast) {
    int answered = 0;
    const auto tell = [&](const QVariantMap& arguments) {
        host.invokeMethod(MenuMethods::kDatabaseUnavailable, arguments,
                          [&answered](const MethodResult&) { ++answered; });
    };
    tell({});
    tell({{"message", qint64(5)}});
    tell({{"message", "The database /elsewhere cannot be used: the disk is full."}});
    ASSERT_TRUE(waitUntil([&] { return answered == 3; }));
    EXPECT_EQ(toasts.shown,
              (RecordingToastService::Shown{
                  {"error", "The database /elsewhere cannot be used: the disk is full."}}));
    EXPECT_TRUE(toHost().isEmpty());
}

// A window that was hidden when the problem began shows it when it is shown, each time, until a
// statement succeeds again.
TEST_F(DatabaseProblemReporterTest, AWindowShownWhileTheFileIsUnusableShowsTheProblem) {
    write();
    ASSERT_EQ(toasts.shown.size(), 1);
    showWindow();
    showWindow();
    EXPECT_EQ(toasts.shown, RecordingToastService::Shown(3, toasts.shown[0]));

    ASSERT_TRUE(QFile::remove(path)); // the user moved the damaged file away
    write();
    showWindow();
    EXPECT_EQ(toasts.shown.size(), 3);
}
