#include "ground/async/RepeatingTask.h"

#include "support/ManualClock.h"

#include <QObject>
#include <gtest/gtest.h>

#include <memory>

using namespace zorvik;
using namespace std::chrono_literals;

TEST(RepeatingTaskTest, TicksEveryIntervalUntilStoppedAndARestartReplacesTheTick) {
    test::ManualClock clock;
    QObject context;
    RepeatingTask task(clock);
    QList<qint64> first, second;

    task.start(400ms, &context, [&] { first << clock.elapsedMs(); });
    EXPECT_TRUE(task.isActive());
    clock.advance(1000ms);
    EXPECT_EQ(first, (QList<qint64>{400, 800}));

    // The restart counts its interval from now, and the old tick never runs again.
    task.start(300ms, &context, [&] { second << clock.elapsedMs(); });
    clock.advance(700ms);
    EXPECT_EQ(first, (QList<qint64>{400, 800}));
    EXPECT_EQ(second, (QList<qint64>{1300, 1600}));

    task.stop();
    EXPECT_FALSE(task.isActive());
    clock.advance(1000ms);
    EXPECT_EQ(second.size(), 2);
    EXPECT_EQ(clock.pendingCount(), 0);
}

namespace {

// Delivers each task late by the next lag of its list: an event loop that was busy.
class LateClock : public test::ManualClock {
public:
    TimerHandle singleShot(std::chrono::milliseconds delay, QObject* context,
                           std::function<void()> task) override {
        const std::chrono::milliseconds lag(lags.empty() ? 0 : lags.takeFirst());
        return ManualClock::singleShot(delay + lag, context, std::move(task));
    }

    QList<qint64> lags;
};

} // namespace

// A late tick is followed by the rest of its interval, so the pace holds; one that fell more
// than an interval behind by one whole interval, not by a burst of the ticks it missed.
TEST(RepeatingTaskTest, ALateTickKeepsThePaceWithoutCatchingUpInABurst) {
    LateClock clock;
    clock.lags = {30, 0, 250};
    QObject context;
    RepeatingTask task(clock);
    QList<qint64> ticks;
    task.start(100ms, &context, [&] { ticks << clock.elapsedMs(); });
    clock.advance(800ms);
    EXPECT_EQ(ticks, (QList<qint64>{130, 200, 550, 650, 750}));
}

TEST(RepeatingTaskTest, StopsWithItsContextAndWhenATickEndsIt) {
    test::ManualClock clock;
    auto context = std::make_unique<QObject>();
    RepeatingTask task(clock);
    int ticks = 0;
    task.start(100ms, context.get(), [&] { ++ticks; });
    clock.advance(100ms);
    context.reset();
    clock.advance(500ms);
    EXPECT_EQ(ticks, 1);

    QObject alive;
    auto owned = std::make_unique<RepeatingTask>(clock);
    owned->start(100ms, &alive, [&] {
        ++ticks;
        owned.reset(); // the owner goes from inside its own tick
    });
    clock.advance(500ms);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(clock.pendingCount(), 0);
}
