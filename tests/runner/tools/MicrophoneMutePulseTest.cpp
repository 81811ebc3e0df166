#include "platform/linux/PulseAudioInput.h"
#include "runner/hud/MicrophoneHud.h"
#include "runner/tools/MicrophoneMuteController.h"
#include "support/FutureWait.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorvik {
namespace {

using test::waitUntil;

// A PulseAudio server of the test's own, with a null sink and a null source "testmic" (the
// default input), reached through PULSE_SERVER.
class PrivatePulseServer {
public:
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

TEST(MicrophoneMutePulseTest, MutesTheDefaultSourceAndShowsARefusedWriteAsRefused) {
    PrivatePulseServer server;
    ASSERT_TRUE(server.start());
    PulseAudioInput input;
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

} // namespace
} // namespace zorvik
