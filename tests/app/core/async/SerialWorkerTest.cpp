/*
 * Checks SerialWorker, which runs submitted jobs one at a time, in submission order, on a single
 * thread that is not the caller's. The future from run finishes only when the caller's event loop
 * delivers it, so continuations run on the caller's thread. An exception thrown by a job reaches
 * its future with its type kept; post has no future, and a throw there does not stop the worker.
 * Destroying the worker runs and finishes all queued work, and a continuation may drop the last
 * owner of the worker.
 */
#include "app/core/async/SerialWorker.h"
#include "app/core/channels/MissingImplementationException.h"

#include "support/FutureWait.h"

#include <QSemaphore>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zorvik {
namespace {

using test::waitFor;

TEST(SerialWorkerTest, JobsRunInOrderOffTheCallerAndFinishOnItsThread) {
    SerialWorker worker(QStringLiteral("test-worker"));
    std::vector<int> order;
    std::vector<QThread*> jobThreads;
    std::vector<QThread*> continuationThreads;
    QList<QFuture<int>> futures;
    QSemaphore allRan;
    for (int i = 0; i < 5; ++i) {
        // The last job releases the semaphore as it starts, so once acquire returns every job has
        // at least started on the worker.
        futures << worker.run([i, &order, &jobThreads, &allRan] {
            if (i == 4)
                allRan.release();
            order.push_back(i);
            jobThreads.push_back(QThread::currentThread());
            return i * 10;
        });
        // Each continuation records the thread it runs on, which the last check compares with the
        // test's thread.
        futures.last().then([&continuationThreads](int) {
            continuationThreads.push_back(QThread::currentThread());
        });
    }
    // Nothing finishes behind the caller's back: only its event loop delivers.
    allRan.acquire();
    for (const QFuture<int>& future : futures)
        EXPECT_FALSE(future.isFinished());

    // waitFor runs the caller's event loop until the last future is delivered.
    ASSERT_TRUE(waitFor(futures.last()));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(futures[i].result(), i * 10);
        EXPECT_EQ(jobThreads[i], jobThreads[0]);
    }
    EXPECT_NE(jobThreads[0], QThread::currentThread());
    // All five continuations ran on the test's thread, not on the worker's.
    EXPECT_EQ(continuationThreads, std::vector<QThread*>(5, QThread::currentThread()));
}

TEST(SerialWorkerTest, AFailureKeepsItsTypeAndTheWorkerGoesOn) {
    SerialWorker worker(QStringLiteral("test-worker"));
    QFuture<void> typed = worker.run([] { throw MissingImplementationException("m"); });
    QFuture<int> plain = worker.run([]() -> int { throw std::runtime_error("plain"); });
    // The throw from this posted job has nowhere to go, yet the job queued after it still runs and
    // yields 7.
    worker.post([] { throw std::runtime_error("logged, not fatal"); });
    QFuture<int> after = worker.run([] { return 7; });
    ASSERT_TRUE(waitFor(after));

    // waitForFinished rethrows the stored exception as MissingImplementationException itself, not
    // as a generic failure.
    EXPECT_THROW(typed.waitForFinished(), MissingImplementationException);
    EXPECT_THROW(plain.waitForFinished(), std::runtime_error);
    EXPECT_EQ(after.result(), 7);
}

TEST(SerialWorkerTest, DestructionRunsAndFinishesWhatWasSubmitted) {
    auto worker = std::make_unique<SerialWorker>(QStringLiteral("test-worker"));
    auto ran = std::make_shared<std::atomic<int>>(0);
    QList<QFuture<void>> futures;
    for (int i = 0; i < 3; ++i)
        futures << worker->run([ran] {
            QThread::msleep(5);
            ++*ran;
        });
    worker->post([ran] { ++*ran; });
    // reset blocks until the queue drains: 3 runs plus 1 post makes 4. The futures are finished
    // without an event loop turn.
    worker.reset();
    EXPECT_EQ(*ran, 4);
    for (const QFuture<void>& future : futures)
        EXPECT_TRUE(future.isFinished());
}

// The last owner of a worker may let go inside one of its own completions.
TEST(SerialWorkerTest, AContinuationMayDestroyTheWorker) {
    auto worker = std::make_shared<SerialWorker>(QStringLiteral("test-worker"));
    std::weak_ptr<SerialWorker> watch = worker;
    QFuture<void> last =
        worker->run([] {}).then([owner = std::move(worker)]() mutable { owner.reset(); });
    ASSERT_TRUE(waitFor(last));
    // An expired weak_ptr proves the worker was really destroyed.
    EXPECT_TRUE(watch.expired());
}

} // namespace
} // namespace zorvik
