#include "platform/linux/PulseAudioInput.h"
#include "runner/hud/MicrophoneHud.h"
#include "runner/tools/MicrophoneMuteController.h"
#include "support/FutureWait.h"

#include "support/ManualClock.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace zorvik {
namespace {

using test::waitUntil;

// A PulseAudio server of the test's own, with a null sink and a null source "testmic" (the
// default input), reached through PULSE_SERVER.
class PrivatePulseServer {
public:
    qint64 pid() const { return server_.processId(); }

    bool start() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"HOME", "XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH", "PULSE_STATE_PATH"})
            env.insert(name, dir_.path());
        server_.setProcessEnvironment(env);
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start("pulseaudio",
                      {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "-F",
                       "/dev/null",
                       "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket(),
                       "--load=module-null-sink", "--load=module-null-source source_name=testmic"});
        if (!server_.waitForStarted(5000))
            return false;
        qputenv("PULSE_SERVER", ("unix:" + socket()).toUtf8());
        return waitUntil([this] { return pactl({"info"}).contains("testmic"); }, 10000);
    }
    ~PrivatePulseServer() {
        server_.terminate();
        if (!server_.waitForFinished(5000))
            server_.kill();
        server_.waitForFinished(1000);
    }

    QString socket() const { return dir_.filePath("native"); }

    static QString pactl(const QStringList& args) {
        QProcess process;
        process.start("pactl", args);
        process.waitForFinished(5000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

private:
    QTemporaryDir dir_;
    QProcess server_;
};

// The [MicMute] lines logged meanwhile, from any thread.
class MicMuteLog {
public:
    MicMuteLog() {
        current_ = this;
        previous_ = qInstallMessageHandler(&MicMuteLog::capture);
    }
    ~MicMuteLog() {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    QStringList lines() const {
        QMutexLocker locker(&mutex_);
        return lines_;
    }

private:
    static void capture(QtMsgType, const QMessageLogContext&, const QString& line) {
        if (!line.startsWith("[MicMute]"))
            return;
        QMutexLocker locker(&current_->mutex_);
        current_->lines_.append(line);
    }

    static inline MicMuteLog* current_ = nullptr;
    QtMessageHandler previous_ = nullptr;
    mutable QMutex mutex_;
    QStringList lines_;
};

TEST(MicrophoneMutePulseTest, MutesTheDefaultSourceAndShowsARefusedWriteAsRefused) {
    PrivatePulseServer server;
    ASSERT_TRUE(server.start());
    PulseAudioInput input;
    input.start();
    ASSERT_TRUE(waitUntil([&] { return input.current().has_value(); }));
    EXPECT_EQ(input.current()->device, "testmic");

    MicrophoneMuteController controller(input);
    int stateChanges = 0;
    controller.onStateChange = [&] { ++stateChanges; };
    for (const bool muted : {true, false}) {
        SCOPED_TRACE(muted);
        std::optional<bool> applied;
        controller.setMuted(muted, [&](bool now) { applied = now; });
        ASSERT_TRUE(waitUntil([&] { return applied.has_value(); }));
        EXPECT_EQ(*applied, muted);
        EXPECT_EQ(controller.isMuted(), muted);
        EXPECT_EQ(PrivatePulseServer::pactl({"get-source-mute", "testmic"}),
                  muted ? "Mute: yes" : "Mute: no");
    }

    // The source goes away before the application has heard of it: the write is refused and
    // the HUD shows the state of the input that is the default now.
    PrivatePulseServer::pactl({"unload-module", "module-null-source"});
    std::optional<bool> applied;
    controller.setMuted(true, [&](bool now) { applied = now; });
    ASSERT_TRUE(waitUntil([&] { return applied.has_value(); }));
    EXPECT_FALSE(*applied);
    ASSERT_TRUE(controller.hud());
    EXPECT_EQ(controller.hud()->text(), "Microphone on");
    EXPECT_NE(input.current().value_or(AudioInputState{}).device, "testmic");
    EXPECT_GE(stateChanges, 4); // two writes, the refused one, the new default input
}

// The server stops while the write is on its way and dies before answering: libpulse drops the
// operation. The HUD still comes, with the state known now, and the input returns with the
// next server.
TEST(MicrophoneMutePulseTest, AWriteTheDyingServerNeverAnswersEndsWithTheStateReadBack) {
    MicMuteLog log;
    auto server = std::make_unique<PrivatePulseServer>();
    ASSERT_TRUE(server->start());
    PulseAudioInput input;
    input.start();
    ASSERT_TRUE(waitUntil([&] { return input.current().has_value(); }));
    test::ManualClock clock;
    MicrophoneMuteController controller(input, clock);

    ::kill(pid_t(server->pid()), SIGSTOP);
    std::optional<bool> applied;
    controller.setMuted(true, [&](bool now) { applied = now; });
    ::kill(pid_t(server->pid()), SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return !input.current().has_value(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(applied);

    clock.advance(MicrophoneMuteController::kWriteTimeout);
    ASSERT_EQ(applied, false);
    ASSERT_TRUE(controller.hud());
    EXPECT_EQ(controller.hud()->text(), "Microphone on");
    EXPECT_TRUE(log.lines().contains("[MicMute] setMute(true) got no answer from the sound "
                                     "server in 2000 ms"))
        << log.lines().join('\n').toStdString();

    // Without a server the client tries again now and then, and says so once.
    QTest::qWait(int(3 * PulseAudioInput::kReconnectDelay.count()));
    const QStringList refused = log.lines().filter("cannot connect to PulseAudio");
    EXPECT_EQ(refused, QStringList{"[MicMute] cannot connect to PulseAudio: Connection refused"});
    server = std::make_unique<PrivatePulseServer>();
    ASSERT_TRUE(server->start());
    // The tries are 1, 2, 4, 8 s apart by now: the next may be a while away.
    EXPECT_TRUE(waitUntil([&] { return input.current().has_value(); }, 20000));
}

// No server and no D-Bus on which libpulse could wait for one: it fails without an error code.
TEST(MicrophoneMutePulseTest, WithoutAnyServerTheLogSaysWhy) {
    QTemporaryDir empty;
    const QByteArray nowhere = "unix:path=" + empty.filePath("none").toUtf8();
    const struct {
        const char* name;
        QByteArray value;
    } environment[] = {{"PULSE_SERVER", {}},
                       {"DISPLAY", {}},
                       {"HOME", empty.path().toUtf8()},
                       {"XDG_RUNTIME_DIR", empty.path().toUtf8()},
                       {"PULSE_RUNTIME_PATH", empty.path().toUtf8()},
                       {"DBUS_SESSION_BUS_ADDRESS", nowhere},
                       {"DBUS_SYSTEM_BUS_ADDRESS", nowhere}};
    QList<std::pair<const char*, std::optional<QByteArray>>> saved;
    for (const auto& variable : environment) {
        saved.append({variable.name, qEnvironmentVariableIsSet(variable.name)
                                         ? std::optional(qgetenv(variable.name))
                                         : std::nullopt});
        if (variable.value.isEmpty())
            qunsetenv(variable.name);
        else
            qputenv(variable.name, variable.value);
    }
    MicMuteLog log;
    {
        PulseAudioInput input;
        input.start();
        EXPECT_TRUE(waitUntil([&] { return !log.lines().isEmpty(); }));
    }
    for (const auto& [name, value] : saved) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    EXPECT_EQ(log.lines(), QStringList{"[MicMute] cannot connect to PulseAudio: no server is "
                                       "running, and no D-Bus to wait for one"});
}

} // namespace
} // namespace zorvik
