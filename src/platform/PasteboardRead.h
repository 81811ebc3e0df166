#pragma once

#include <QByteArray>

#include <chrono>
#include <limits>

namespace zorvik {

// The bounds of one bounded pasteboard read.
struct PasteboardReadLimits {
    qint64 maxBytes = std::numeric_limits<qint64>::max();
    // For the whole transfer, however the owner splits it.
    std::chrono::milliseconds deadline{3000};
};

// What one bounded read gave: the bytes, or why there are none.
struct PasteboardRead {
    enum class Status {
        ok,
        missing,   // not on offer, refused, or no answer
        tooLarge,  // more than maxBytes on offer; nothing further was read
        timedOut,  // the transfer did not end within the deadline
        abandoned, // the pasteboard changed while it ran
    };

    Status status = Status::missing;
    QByteArray bytes; // only with ok

    bool ok() const { return status == Status::ok; }
};

} // namespace zorvik
