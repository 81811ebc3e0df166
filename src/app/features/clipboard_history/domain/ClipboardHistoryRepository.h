#pragma once

#include "channel/ClipboardEntry.h"

#include <QFuture>
#include <QList>

#include <optional>

namespace zorvik {

class ClipboardHistoryRepository {
public:
    virtual ~ClipboardHistoryRepository() = default;

    // Newest first.
    virtual QFuture<QList<ClipboardEntry>> list(std::optional<qint64> limit = {}) = 0;
    // Newest first, each text cut to its first previewChars characters: what a list shows.
    virtual QFuture<QList<ClipboardEntry>> listPreviews(qint64 limit, qint64 previewChars) = 0;
    // The whole stored entry; none when the id is gone.
    virtual QFuture<std::optional<ClipboardEntry>> find(qint64 id) = 0;
    virtual QFuture<void> save(const ClipboardEntry& entry) = 0;
    // Stores the entry and prunes the history in one transaction, unless its hash repeats the
    // newest entry's: then nothing is stored and the entry's own files go (those the newest
    // entry does not use). True when stored.
    virtual QFuture<bool> saveUnlessRepeat(const ClipboardEntry& entry) = 0;
    virtual QFuture<void> remove(qint64 id) = 0;
    virtual QFuture<void> applyRetentionPolicy() = 0;
    // When a sweep runs: at start-up no capture of this run can own a file yet, so every file
    // that no entry names goes; later only those old enough that no capture still on its way
    // can own them.
    enum class Sweep { atStart, afterCapture };

    // Deletes image and thumbnail files that no entry names (left by a capture that never
    // arrived).
    virtual QFuture<void> deleteOrphanFiles(Sweep sweep) = 0;
};

} // namespace zorvik
