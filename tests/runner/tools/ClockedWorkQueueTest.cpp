/*
 * Tests ClockedWorkQueue, which runs scheduled closures on its own worker thread once an injected
 * clock says they are due. ManualClock fires due times only when the test advances it. Runs
 * records each item's id and thread under a mutex and releases a semaphore per run, so the test
 * thread can wait with a timeout. The tests cover due-time order, cancelling queued and running
 * items, and what destruction waits for and drops.
 */
#include "runner/tools/ClockedWorkQueue.h"

#include "support/ManualClock.h"

#include <QSemaphore>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace zorvik {
namespace {

using namespace std::chrono_literals;

// Records which items ran, and on what thread; ran() counts them.
struct Runs {
    // The id and thread are stored under the lock, and the semaphore is released only after the
    // lock is dropped. A waiter woken by the release therefore already sees the record.
    std::function<void()> record(int id) {
        return [this, id] {
            {
                std::lock_guard lock(mutex);
                ids.push_back(id);
                threads.push_back(QThread::currentThread());
            }
            ran.release();
        };
    }
    // Returns a copy taken under the lock, so the caller can compare it while the worker keeps
    // appending.
    std::vector<int> seen() {
        std::lock_guard lock(mutex);
        return ids;
    }

    std::mutex mutex;
    std::vector<int> ids;
    std::vector<QThread*> threads;
    QSemaphore ran;
};

// Delays are in seconds. advance(0ms) makes items 1 and 0 due, the negative delay counting as
// zero, and they run in the order they were scheduled. At 29 ms only item 2 (10 ms) has come due;
// one more millisecond reaches 30 ms for item 3. All runs share one thread, and it is not the
// test's.
TEST(ClockedWorkQueueTest, ItemsRunOnTheWorkerOnlyOnceDueInTheOrderTheyFallDue) {
    test::ManualClock clock;
    Runs runs;
    ClockedWorkQueue queue(QStringLiteral("test-queue"), clock);
    queue.schedule(0.03, runs.record(3));
    queue.schedule(0.01, runs.record(2));
    queue.schedule(0, runs.record(1));
    queue.schedule(-1, runs.record(0)); // a delay in the past is no delay
    EXPECT_EQ(queue.waiting(), 4);

    clock.advance(0ms);
    ASSERT_TRUE(runs.ran.tryAcquire(2, 5000));
    EXPECT_EQ(runs.seen(), (std::vector<int>{1, 0}));
    clock.advance(29ms);
    ASSERT_TRUE(runs.ran.tryAcquire(1, 5000));
    EXPECT_EQ(runs.seen(), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(queue.waiting(), 1);
    clock.advance(1ms);
    ASSERT_TRUE(runs.ran.tryAcquire(1, 5000));
    EXPECT_EQ(runs.seen(), (std::vector<int>{1, 0, 2, 3}));
    EXPECT_EQ(queue.waiting(), 0);
    for (QThread* thread : runs.threads) {
        EXPECT_EQ(thread, runs.threads.front());
        EXPECT_NE(thread, QThread::currentThread());
    }
}

TEST(ClockedWorkQueueTest, OnlyAnItemThatHasNotStartedCanBeCancelled) {
    test::ManualClock clock;
    Runs runs;
    ClockedWorkQueue queue(QStringLiteral("test-queue"), clock);
    QSemaphore entered, release;
    // The first item blocks the worker until the test releases it, so it is running during the
    // cancels below.
    const auto running = queue.schedule(0, [&] {
        entered.release();
        release.acquire();
    });
    clock.advance(0ms);
    ASSERT_TRUE(entered.tryAcquire(1, 5000));
    const auto posted = queue.schedule(0, runs.record(1));
    // The posted item is now due but waits behind the running one, and the delayed item is still 1
    // s away, so both count as waiting.
    clock.advance(0ms); // on the worker, behind the running item
    const auto delayed = queue.schedule(1, runs.record(2));
    EXPECT_EQ(queue.waiting(), 2);

    // cancel fails on a started item, succeeds once on a waiting item, and fails on a repeat. Only
    // item 3 runs after the release.
    EXPECT_FALSE(running->cancel());
    EXPECT_TRUE(posted->cancel());
    EXPECT_TRUE(delayed->cancel());
    EXPECT_FALSE(delayed->cancel());
    EXPECT_EQ(queue.waiting(), 0);
    release.release();
    queue.schedule(0, runs.record(3));
    clock.advance(1s);
    ASSERT_TRUE(runs.ran.tryAcquire(1, 5000));
    EXPECT_EQ(runs.seen(), std::vector<int>{3});
}

TEST(ClockedWorkQueueTest, DestructionWaitsForTheRunningItemAndDropsTheRest) {
    test::ManualClock clock;
    Runs runs;
    auto queue = std::make_unique<ClockedWorkQueue>(QStringLiteral("test-queue"), clock);
    QSemaphore entered;
    std::atomic<bool> finished = false;
    queue->schedule(0, [&] {
        entered.release();
        // Held until the queue's destructor asks the item to end.
        while (!QThread::currentThread()->isInterruptionRequested())
            QThread::yieldCurrentThread();
        finished = true;
    });
    clock.advance(0ms);
    ASSERT_TRUE(entered.tryAcquire(1, 5000));
    queue->schedule(0, runs.record(1));
    clock.advance(0ms);
    queue->schedule(0.5, runs.record(2));

    queue.reset();
    EXPECT_TRUE(finished);
    // Items 1 and 2 were dropped: advancing the clock runs nothing and leaves no timer pending.
    clock.advance(1s);
    EXPECT_EQ(clock.pendingCount(), 0);
    EXPECT_TRUE(runs.seen().empty());
}

} // namespace
} // namespace zorvik
