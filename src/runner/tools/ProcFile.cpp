#include "runner/tools/ProcFile.h"

#include <charconv>

#include <fcntl.h>
#include <unistd.h>

namespace zorvik {

bool ProcFile::read(const char* path) {
    size_ = 0;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = true;
    while (size_ < kCapacity) {
        const ssize_t n = ::read(fd, buffer_ + size_, kCapacity - size_);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        size_ += std::size_t(n);
    }
    ::close(fd);
    return ok;
}

std::optional<qint64> ProcFile::readInteger(const char* path) {
    ProcFile file;
    if (!file.read(path))
        return std::nullopt;
    const std::string_view text = file.text();
    qint64 value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    return value;
}

} // namespace zorvik
