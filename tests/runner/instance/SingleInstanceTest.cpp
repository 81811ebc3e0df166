#include "runner/instance/SingleInstance.h"

#include "support/FutureWait.h"

#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorvik {
namespace {

// A second zorvik, started as a process of its own over the same runtime folder.
QProcess* startSecond(const QTemporaryDir& runtime, const QTemporaryDir& home) {
    auto* process = new QProcess;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    environment.insert("HOME", home.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(QStringLiteral(ZORVIK_EXECUTABLE), {});
    return process;
}

TEST(SingleInstanceTest, ASecondStartHandsOverToTheRunningOneAndExits) {
    QTemporaryDir runtime, home;
    SingleInstance running(runtime.path());
    ASSERT_EQ(running.claim(), SingleInstance::Role::Primary);
    QSignalSpy activations(&running, &SingleInstance::activationRequested);

    std::unique_ptr<QProcess> second(startSecond(runtime, home));
    ASSERT_TRUE(second->waitForStarted());
    // The running instance answers from its event loop while the second one waits.
    EXPECT_TRUE(activations.wait(10'000));
    ASSERT_TRUE(test::waitUntil([&] { return second->state() == QProcess::NotRunning; }, 10'000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(second->readAll().contains("ya está en marcha")) << "no line on the terminal";
    EXPECT_EQ(activations.count(), 1);
}

TEST(SingleInstanceTest, ASocketLeftBehindDoesNotStopTheNextStart) {
    QTemporaryDir runtime;
    {
        SingleInstance first(runtime.path());
        ASSERT_EQ(first.claim(), SingleInstance::Role::Primary);
    }
    // As after a crash: the socket file stays, nobody listens.
    SingleInstance next(runtime.path());
    QFile leftover(next.socketPath());
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    ASSERT_EQ(next.claim(), SingleInstance::Role::Primary);
    QLocalSocket client;
    client.connectToServer(next.socketPath());
    EXPECT_TRUE(client.waitForConnected(2'000));
}

} // namespace
} // namespace zorvik
