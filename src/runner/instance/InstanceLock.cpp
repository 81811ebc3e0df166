/*
 * Takes a non-blocking exclusive flock on the path and keeps the descriptor open until
 * destruction, which releases the lock.
 */
#include "runner/instance/InstanceLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zorvik {

InstanceLock::InstanceLock(QString path) : path_(std::move(path)) {}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

InstanceLock::State InstanceLock::tryLock() {
    if (fd_ >= 0)
        return State::Held;
    // O_CLOEXEC keeps child processes from inheriting the descriptor, and with it the lock.
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return State::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fd_ = fd;
        return State::Held;
    }
    // errno is saved before close can overwrite it; only EWOULDBLOCK means another process holds
    // the lock.
    const int error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? State::HeldByOther : State::Unavailable;
}

} // namespace zorvik
