#pragma once

#include <QString>

namespace zorvik {

// An advisory lock on a file in the runtime folder, held for the life of the process. The kernel
// drops it when the process ends, however it ends, so a lock is never stale; and nothing is
// written to disk, so taking it costs no synchronous write on a disk-backed folder.
class InstanceLock {
public:
    enum class State {
        Held,        // this process holds it
        HeldByOther, // another process holds it
        Unavailable, // the folder cannot hold a lock
    };

    explicit InstanceLock(QString path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    State tryLock();

private:
    QString path_;
    int fd_ = -1;
};

} // namespace zorvik
