#include "runner/windows/PaintingLeftovers.h"

#include "support/PaintingResidue.h"

#include <QSemaphore>
#include <QThreadPool>
#include <gtest/gtest.h>

using namespace zorvik;
using test::PaintingResidue;

// Without it the pool's threads would end 30 s later, the font cache would wake every 10 s until
// it had trimmed what the painting loaded, and the pixmap cache would check itself after 30 s;
// what was let go is made again when next drawn.
TEST(PaintingLeftoversTest, ReleasingEndsThePoolsThreadsAndTheCachesTimersAtOnce) {
    PaintingResidue::paint();
    ASSERT_GT(PaintingResidue::poolThreads(), 0);
    ASSERT_TRUE(PaintingResidue::fontCacheTimerRuns());
    ASSERT_TRUE(PaintingResidue::pixmapCached());

    PaintingLeftovers::release();
    EXPECT_TRUE(PaintingResidue::poolThreadsEndSoon());
    EXPECT_FALSE(PaintingResidue::fontCacheTimerRuns());
    EXPECT_FALSE(PaintingResidue::pixmapCached());

    PaintingResidue::paint();
    EXPECT_GT(PaintingResidue::poolThreads(), 0);
}

// A pool still at work (a search's slices) is neither waited for nor robbed of its threads.
TEST(PaintingLeftoversTest, APoolAtWorkIsLeftAsItIsAndNotWaitedFor) {
    QSemaphore started;
    QSemaphore finish;
    QThreadPool::globalInstance()->start([&] {
        started.release();
        finish.acquire();
    });
    started.acquire();
    const int threads = PaintingResidue::poolThreads();
    ASSERT_GT(threads, 0);

    PaintingLeftovers::release();
    EXPECT_EQ(PaintingResidue::poolThreads(), threads);
    finish.release();
    QThreadPool::globalInstance()->waitForDone();
}
