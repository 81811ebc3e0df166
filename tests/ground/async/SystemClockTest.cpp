#include "ground/async/SystemClock.h"

#include "support/FutureWait.h"

#include <QObject>
#include <gtest/gtest.h>

#include <memory>

using namespace zorvik;
using namespace std::chrono_literals;

// The real clock, on Qt's timers: what every waiting class runs on outside the tests.
TEST(SystemClockTest, RunsADueTaskOnceAndNeverAStoppedOneOrOneWhoseContextWent) {
    SystemClock clock;
    QObject context;
    auto gone = std::make_unique<QObject>();
    int due = 0, stopped = 0, orphaned = 0;

    TimerHandle dueHandle = clock.singleShot(1ms, &context, [&] { ++due; });
    TimerHandle stoppedHandle = clock.singleShot(1ms, &context, [&] { ++stopped; });
    TimerHandle orphanHandle = clock.singleShot(1ms, gone.get(), [&] { ++orphaned; });
    EXPECT_TRUE(dueHandle.isActive());
    stoppedHandle.stop();
    gone.reset();

    // Qt runs timers in the order they fall due: once a later one has run, the others had theirs.
    bool later = false;
    clock.singleShot(5ms, &context, [&] { later = true; });
    ASSERT_TRUE(test::waitUntil([&] { return later; }));
    EXPECT_EQ(due, 1);
    EXPECT_FALSE(dueHandle.isActive());
    EXPECT_EQ(stopped, 0);
    EXPECT_EQ(orphaned, 0);
    EXPECT_FALSE(orphanHandle.isActive());
}
