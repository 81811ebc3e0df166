#include "runner/tools/MicrophoneMuteController.h"

#include "platform/fake/FakeAudioInput.h"
#include "runner/hud/MicrophoneHud.h"
#include "support/ManualClock.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace zorvik {
namespace {

using namespace std::chrono_literals;

class MicrophoneMuteControllerTest : public ::testing::Test {
protected:
    MicrophoneMuteControllerTest() {
        controller.onStateChange = [this] { ++stateChanges; };
    }

    std::optional<bool> toggle(bool muted) {
        std::optional<bool> applied;
        controller.setMuted(muted, [&](bool now) { applied = now; });
        return applied;
    }

    FakeAudioInput input;
    test::ManualClock clock;
    MicrophoneMuteController controller{input, clock};
    int stateChanges = 0;
};

TEST_F(MicrophoneMuteControllerTest, InputWithAMuteControlIsMutedThroughIt) {
    input.state = AudioInputState{"mic", false, 0.6};
    EXPECT_EQ(toggle(true), true);
    EXPECT_TRUE(controller.isMuted());
    EXPECT_EQ(input.writes, QStringList{"mute mic 1"});
    EXPECT_EQ(input.state->volume, 0.6);
    ASSERT_TRUE(controller.hud());
    EXPECT_EQ(controller.hud()->text(), "Microphone muted");
    EXPECT_EQ(stateChanges, 1);
}

TEST_F(MicrophoneMuteControllerTest, InputWithoutAMuteControlIsMutedThroughItsVolume) {
    const struct {
        double volumeBefore;
        double restored;
    } cases[] = {{0.6, 0.6}, {0.0, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volumeBefore);
        input.state = AudioInputState{"mic", std::nullopt, c.volumeBefore};
        EXPECT_EQ(toggle(true), true);
        EXPECT_EQ(input.state->volume, 0.0);
        EXPECT_TRUE(controller.isMuted());
        EXPECT_EQ(toggle(false), false);
        EXPECT_NEAR(input.state->volume.value_or(-1), c.restored, 1e-6);
    }
}

TEST_F(MicrophoneMuteControllerTest, RefusedWriteShowsTheStateTheServerKept) {
    input.state = AudioInputState{"mic", false, 1.0};
    input.refuseWrites = 25;
    EXPECT_EQ(toggle(true), false);
    EXPECT_FALSE(controller.isMuted());
    ASSERT_TRUE(controller.hud());
    EXPECT_EQ(controller.hud()->text(), "Microphone on");

    // An input with neither control cannot be muted either.
    input.refuseWrites = 0;
    input.state = AudioInputState{"mic", std::nullopt, std::nullopt};
    EXPECT_EQ(toggle(true), false);
    EXPECT_TRUE(input.writes.size() == 1);
}

TEST_F(MicrophoneMuteControllerTest, WithoutADefaultInputNothingHappens) {
    EXPECT_FALSE(controller.isMuted());
    EXPECT_EQ(toggle(true), std::nullopt);
    EXPECT_FALSE(controller.hud());
    EXPECT_EQ(stateChanges, 0);

    input.switchDefault(AudioInputState{"usb", true, 1.0});
    EXPECT_EQ(stateChanges, 1);
    EXPECT_TRUE(controller.isMuted());
}

TEST_F(MicrophoneMuteControllerTest, ANewHudReplacesTheOldAndOnlyItFadesOut) {
    input.state = AudioInputState{"mic", false, 1.0};
    toggle(true);
    QPointer<MicrophoneHud> first = controller.hud();
    clock.advance(500ms);
    toggle(false); // the first goes at once
    EXPECT_FALSE(first);
    QPointer<MicrophoneHud> second = controller.hud();

    clock.advance(700ms); // the first HUD's fade would be due: nothing fades
    EXPECT_EQ(clock.requestedDelays(), (std::vector{1200ms, 1200ms}));
    clock.advance(500ms);
    EXPECT_EQ(clock.requestedDelays(), (std::vector{1200ms, 1200ms, 250ms}));
    clock.advance(249ms);
    EXPECT_TRUE(second);
    clock.advance(1ms);
    EXPECT_FALSE(second);
    EXPECT_FALSE(controller.hud());
}

TEST(MicrophoneHudTest, WidthFollowsTheTextAndItSitsAboveTheBottomOfTheScreen) {
    const QRect screen(0, 0, 1000, 800);
    EXPECT_EQ(MicrophoneHud::frameFor(50, screen), QRect(440, 536, 120, 120));
    EXPECT_EQ(MicrophoneHud::frameFor(100, screen), QRect(428, 536, 144, 120));
    EXPECT_EQ(MicrophoneHud::frameFor(50, QRect()), QRect(0, 0, 120, 120));
}

} // namespace
} // namespace zorvik
