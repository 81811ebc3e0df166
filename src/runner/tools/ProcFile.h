#pragma once

#include <QtGlobal>

#include <optional>
#include <string_view>

namespace zorvik {

// Reads a small kernel file (procfs, sysfs) into a fixed buffer with plain system calls: these
// files are read every second while the status menu is open, and QFile costs more than the read.
class ProcFile {
public:
    static constexpr std::size_t kCapacity = 8192;

    // False when the file cannot be opened or read.
    bool read(const char* path);
    // The bytes read (at most kCapacity; the rest of a longer file is not read).
    std::string_view text() const { return {buffer_, size_}; }

    // The first integer of the file (a sysfs value such as "48000\n").
    static std::optional<qint64> readInteger(const char* path);

private:
    char buffer_[kCapacity];
    std::size_t size_ = 0;
};

} // namespace zorvik
