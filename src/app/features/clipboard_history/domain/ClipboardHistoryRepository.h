#pragma once

#include "app/features/clipboard_history/domain/ClipboardEntry.h"

#include <QFuture>
#include <QList>

#include <optional>

namespace zorvik {

class ClipboardHistoryRepository {
public:
    virtual ~ClipboardHistoryRepository() = default;

    // Newest first.
    virtual QFuture<QList<ClipboardEntry>> list(std::optional<qint64> limit = {}) = 0;
    virtual QFuture<void> save(const ClipboardEntry& entry) = 0;
    virtual QFuture<void> remove(qint64 id) = 0;
    virtual QFuture<void> applyRetentionPolicy() = 0;
    // Deletes the files of a capture that is not stored, unless `kept` uses the same ones.
    virtual QFuture<void> discardFiles(const ClipboardEntry& dropped, const ClipboardEntry& kept) = 0;
};

} // namespace zorvik
