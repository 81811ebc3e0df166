/*
 * Builds, for each test, an AppEngine over temporary app directories and a real SQLite file, and
 * registers the clipboard feature through its binding. A MethodChannel standing in for the host is
 * linked to the engine's channel; its handler records every call in hostCalls and answers from
 * accessibilityAnswer, pasteAnswer and setPasteboardFails, which tests set before acting. The
 * helpers send captures as the host does and wait until the controller has settled, read back
 * listed texts and host method names, write files under the app data directory, and wait on
 * futures.
 */
#pragma once

#include "app/common/ToastService.h"
#include "app/core/channels/MenuChannelRouter.h"
#include "app/core/engine/AppEngine.h"
#include "app/db/AppDatabase.h"
#include "app/db/DatabaseConnection.h"
#include "app/features/clipboard_history/di/ClipboardHistoryBinding.h"
#include "app/features/clipboard_history/presentation/ClipboardHistoryController.h"
#include "channel/MethodChannel.h"
#include "platform/fake/TempAppDirectories.h"

#include "support/FutureWait.h"
#include "support/RecordingToastService.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace zorvik::test {

// A clipboard engine over a real database file, with a scripted host at the other end of its
// channel.
class ClipboardHistoryFixture : public ::testing::Test {
protected:
    // Declared first, so it is destroyed last; it is kept across TearDown and SetUp, so a
    // restarted engine finds the same files and database.
    TempAppDirectories directories;
    std::unique_ptr<AppEngine> engine;
    MethodChannel host{MenuChannelRouter::kChannelName};
    QList<MethodCall> hostCalls;
    // A QVariant, so a test can answer with null as well as with a bool.
    QVariant accessibilityAnswer = true;
    QVariant pasteAnswer = QStringLiteral("pasted");
    bool setPasteboardFails = false;
    // Starts at the current time and advances with each capture, so copies arrive in order with
    // distinct milliseconds.
    qint64 nextCopyMs = QDateTime::currentMSecsSinceEpoch();
    std::shared_ptr<RecordingToastService> toasts = std::make_shared<RecordingToastService>();

    void SetUp() override {
        PlatformServices services;
        services.directories = &directories;
        engine = std::make_unique<AppEngine>(nullptr, services);
        MethodChannel::link(host, engine->channel());
        host.setMethodCallHandler(
            [this](const MethodCall& call, const MethodChannel::Reply& reply) {
                // Every call is recorded before it is answered, failed writes included.
                hostCalls << call;
                if (call.method == "clipboardCheckAccessibility")
                    reply(MethodResult::success(accessibilityAnswer));
                else if (call.method == "clipboardSetPasteboard" && setPasteboardFails)
                    reply(MethodResult::error("NOTHING_TO_WRITE"));
                else if (call.method == "clipboardPaste")
                    reply(MethodResult::success(pasteAnswer));
                else
                    reply(MethodResult::success());
            });
        // The toast service and database are registered before the binding runs; the database file
        // lives under the temporary app data directory.
        engine->services().putPermanent<ToastService>(toasts);
        engine->services().putPermanent(
            std::make_shared<AppDatabase>(directories.appDataDir() + "/my_database.sqlite"));
        ClipboardHistoryBinding::dependencies(*engine);
    }

    // Only the engine is dropped, so SetUp can rebuild it over the same directories.
    void TearDown() override { engine.reset(); }

    ClipboardHistoryController& controller() {
        return engine->services().find<ClipboardHistoryController>();
    }

    // Sends a capture the way the host does and waits until it is stored and listed.
    void capture(QVariantMap event) {
        // nextCopyMs++ is evaluated as the default even when the event brings its own time, so the
        // counter advances on every capture; each insert keeps a value the caller gave.
        event.insert("copiedAtEpochMs", event.value("copiedAtEpochMs", nextCopyMs++));
        event.insert("sourceAppName", event.value("sourceAppName", "Editor"));
        event.insert("sourceAppBundleId", event.value("sourceAppBundleId", "editor"));
        bool answered = false;
        host.invokeMethod("clipboardEntryCaptured", event,
                          [&](const MethodResult&) { answered = true; });
        // Waits for the host's reply and then for capturesSettled, so the entry is stored and
        // listed before the test reads it.
        ASSERT_TRUE(waitUntil([&] { return answered; }));
        ASSERT_TRUE(waitFor(controller().capturesSettled()));
    }

    void captureText(const QString& text) { capture({{"type", "text"}, {"text", text}}); }

    QStringList texts() const {
        QStringList out;
        // controller() is non-const, hence the const_cast.
        for (const ClipboardEntry& e :
             const_cast<ClipboardHistoryFixture*>(this)->controller().list().entries())
            out << e.text.value_or("<none>");
        return out;
    }

    QStringList hostMethods() const {
        QStringList out;
        for (const MethodCall& c : hostCalls)
            out << c.method;
        return out;
    }

    QString writeFile(const QString& name, const QByteArray& bytes = "x") {
        const QString path = directories.appDataDir() + "/" + name;
        // Creates missing parent directories; the content defaults to the single byte "x".
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    // A timeout fails the test, but the ASSERT returns only from settle, so the caller carries on.
    template <typename T> void settle(const QFuture<T>& future) { ASSERT_TRUE(waitFor(future)); }
};

} // namespace zorvik::test
