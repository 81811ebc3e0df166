#include "runner/instance/InstanceLock.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace zorvik {
namespace {

using State = InstanceLock::State;

TEST(InstanceLockTest, OneHolderAtATimeAndTheLockEndsWithItsHolder) {
    QTemporaryDir runtime;
    const QString path = QDir(runtime.path()).filePath("zorvik.lock");
    auto first = std::make_unique<InstanceLock>(path);
    ASSERT_EQ(first->tryLock(), State::Held);
    EXPECT_EQ(first->tryLock(), State::Held) << "asking again keeps it";
    InstanceLock second(path);
    EXPECT_EQ(second.tryLock(), State::HeldByOther);
    first.reset();
    EXPECT_EQ(second.tryLock(), State::Held) << "the file stays behind, the lock does not";
}

TEST(InstanceLockTest, AFolderThatCannotHoldTheFileIsUnavailable) {
    QTemporaryDir runtime;
    InstanceLock lock(QDir(runtime.path()).filePath("missing/zorvik.lock"));
    EXPECT_EQ(lock.tryLock(), State::Unavailable);
}

} // namespace
} // namespace zorvik
