#pragma once

#include <csignal>

#include <sys/resource.h>

namespace zorvik::test {

// While it lives, every write of data into a regular file by this process past `room` bytes
// fails, as on a full disk (a limit on file size; the signal that would end the process is
// ignored). Creating, renaming and removing files still work, as they do on a full disk.
class FullDisk {
public:
    explicit FullDisk(rlim_t room = 0) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = room;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

} // namespace zorvik::test
