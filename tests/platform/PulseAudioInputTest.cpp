#include "platform/linux/PulseAudioInput.h"

#include <gtest/gtest.h>

#include <vector>

namespace zorvik {
namespace {

using std::chrono::seconds;

// While no server answers, each try waits twice as long as the last, up to about a minute.
TEST(PulseAudioInputTest, EachTryAgainWaitsTwiceAsLongUpToTheLongest) {
    const std::vector<seconds> expected = {seconds(1),  seconds(2),  seconds(4),  seconds(8),
                                           seconds(16), seconds(32), seconds(64), seconds(64)};
    std::chrono::milliseconds delay = PulseAudioInput::kReconnectDelay;
    for (const seconds want : expected) {
        SCOPED_TRACE(want.count());
        EXPECT_EQ(delay, want);
        delay = PulseAudioInput::reconnectDelayAfter(delay);
    }
}

} // namespace
} // namespace zorvik
