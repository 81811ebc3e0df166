#include "ground/async/SerialWorker.h"
#include "app/core/channels/MissingImplementationException.h"

#include "support/FutureWait.h"

#include <QDir>
#include <QFile>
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
        futures << worker.run([i, &order, &jobThreads, &allRan] {
            if (i == 4)
                allRan.release();
            order.push_back(i);
            jobThreads.push_back(QThread::currentThread());
            return i * 10;
        });
        futures.last().then([&continuationThreads](int) {
            continuationThreads.push_back(QThread::currentThread());
        });
    }
    // Nothing finishes behind the caller's back: only its event loop delivers.
    allRan.acquire();
    for (const QFuture<int>& future : futures)
        EXPECT_FALSE(future.isFinished());

    ASSERT_TRUE(waitFor(futures.last()));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(futures[i].result(), i * 10);
        EXPECT_EQ(jobThreads[i], jobThreads[0]);
    }
    EXPECT_NE(jobThreads[0], QThread::currentThread());
    EXPECT_EQ(continuationThreads, std::vector<QThread*>(5, QThread::currentThread()));
}

TEST(SerialWorkerTest, AFailureKeepsItsTypeAndTheWorkerGoesOn) {
    SerialWorker worker(QStringLiteral("test-worker"));
    QFuture<void> typed = worker.run([] { throw MissingImplementationException("m"); });
    QFuture<int> plain = worker.run([]() -> int { throw std::runtime_error("plain"); });
    worker.post([] { throw std::runtime_error("logged, not fatal"); });
    QFuture<int> after = worker.run([] { return 7; });
    ASSERT_TRUE(waitFor(after));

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
    worker.reset();
    EXPECT_EQ(*ran, 4);
    for (const QFuture<void>& future : futures)
        EXPECT_TRUE(future.isFinished());
}

// Stopping is the shutdown of work that is worthless once its owner goes: nothing but the running
// job and the last one runs, and nothing reports back.
TEST(SerialWorkerTest, StopEndsTheRunningJobDropsTheRestAndRunsTheLastOnTheWorker) {
    SerialWorker worker(QStringLiteral("test-worker"));
    QSemaphore entered;
    std::vector<int> ran; // written on the worker only, read once it has ended
    QThread* lastThread = nullptr;
    int delivered = 0;
    QFuture<int> running = worker.run([&] {
        entered.release();
        while (!QThread::currentThread()->isInterruptionRequested())
            QThread::yieldCurrentThread();
        ran.push_back(1);
        worker.deliver([&delivered] { ++delivered; });
        return 1;
    });
    QFuture<int> waiting = worker.run([&ran] {
        ran.push_back(2);
        return 2;
    });
    worker.post([&ran] { ran.push_back(3); });
    ASSERT_TRUE(entered.tryAcquire(1, 5000));

    worker.stop([&] {
        ran.push_back(0);
        lastThread = QThread::currentThread();
    });
    EXPECT_EQ(ran, (std::vector<int>{1, 0}));
    EXPECT_NE(lastThread, QThread::currentThread());
    ASSERT_NE(lastThread, nullptr);

    QFuture<int> late = worker.run([] { return 4; });
    worker.deliver([&delivered] { ++delivered; });
    test::runQueuedEvents();
    EXPECT_EQ(delivered, 0);
    for (const QFuture<int>& future : {running, waiting, late}) {
        EXPECT_TRUE(future.isFinished());
        EXPECT_TRUE(future.isCanceled());
    }
}

int threadsNamed(const QString& name) {
    int count = 0;
    for (const QFileInfo& task :
         QDir(QStringLiteral("/proc/self/task")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(task.filePath() + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name.toUtf8())
            ++count;
    }
    return count;
}

// A worker nobody has asked yet costs no thread; stopped or destroyed, it still runs its last.
TEST(SerialWorkerTest, TheThreadStartsWithTheFirstJob) {
    const QString name = QStringLiteral("lazy-worker");
    {
        SerialWorker worker(name);
        EXPECT_EQ(threadsNamed(name), 0);
        QFuture<int> done = worker.run([] { return 1; });
        ASSERT_TRUE(waitFor(done));
        EXPECT_EQ(threadsNamed(name), 1);
    }
    // A name of its own: the first worker's ended thread may linger a moment in /proc.
    const QString unusedName = QStringLiteral("idle-worker");
    SerialWorker unused(unusedName);
    EXPECT_EQ(threadsNamed(unusedName), 0);
    QThread* lastRanOn = nullptr;
    unused.stop([&lastRanOn] { lastRanOn = QThread::currentThread(); });
    EXPECT_NE(lastRanOn, nullptr);
    EXPECT_NE(lastRanOn, QThread::currentThread());
}

TEST(SerialWorkerTest, JobsRunAtTheWorkersPriority) {
    for (const QThread::Priority priority : {QThread::LowPriority, QThread::HighPriority}) {
        SCOPED_TRACE(priority);
        SerialWorker worker(QStringLiteral("test-worker"), priority);
        QFuture<QThread::Priority> seen =
            worker.run([] { return QThread::currentThread()->priority(); });
        ASSERT_TRUE(waitFor(seen));
        EXPECT_EQ(seen.result(), priority);
    }
}

// The last owner of a worker may let go inside one of its own completions.
TEST(SerialWorkerTest, AContinuationMayDestroyTheWorker) {
    auto worker = std::make_shared<SerialWorker>(QStringLiteral("test-worker"));
    std::weak_ptr<SerialWorker> watch = worker;
    QFuture<void> last =
        worker->run([] {}).then([owner = std::move(worker)]() mutable { owner.reset(); });
    ASSERT_TRUE(waitFor(last));
    EXPECT_TRUE(watch.expired());
}

} // namespace
} // namespace zorvik
