#pragma once

#include "app/db/ClipboardEntriesCompanion.h"
#include "app/db/ClipboardEntryFiles.h"
#include "channel/ClipboardEntry.h"

#include <QDateTime>
#include <QFuture>

#include <memory>
#include <optional>
#include <vector>

namespace zorvik {

class AppDatabase;

// The only reader and writer of "clipboard_entries". Newest first means by copied_at, then by
// id, so copies made within one second keep their order.
class ClipboardEntryDao {
public:
    using Rows = std::vector<ClipboardEntry>;
    using RemovedFiles = std::vector<db::ClipboardEntryFiles>;

    // What the history keeps: rows older than `cutoff` go, then the oldest beyond maxEntries,
    // then the oldest beyond maxBytes of texts and images.
    struct Retention {
        QDateTime cutoff;
        qint64 maxEntries = 0;
        qint64 maxBytes = 0;
    };

    // One capture written as one transaction.
    struct CaptureWrite {
        bool stored = false;                // false: it repeated the newest row
        std::optional<ClipboardEntry> kept; // that newest row, when not stored
        RemovedFiles removed;               // rows retention deleted, in the order selected
    };

    explicit ClipboardEntryDao(std::shared_ptr<AppDatabase> database)
        : database_(std::move(database)) {}

    QFuture<Rows> listEntries(std::optional<qint64> limit = {});
    // The newest `limit` rows, each text cut to its first previewChars characters.
    QFuture<Rows> listPreviews(qint64 limit, qint64 previewChars);
    QFuture<std::optional<ClipboardEntry>> findEntry(qint64 id);
    QFuture<qint64> countEntries();
    // The oldest rows beyond the newest `limit`, oldest first.
    QFuture<Rows> selectOldestBeyondLimit(qint64 limit);
    QFuture<Rows> selectOlderThan(const QDateTime& time);
    QFuture<void> deleteByIds(const std::vector<qint64>& ids);
    QFuture<void> deleteEntry(qint64 id);
    QFuture<void> insertEntry(const db::ClipboardEntriesCompanion& row);
    // Unless its hash repeats the newest row's: inserts the row, then applies retention; all
    // or nothing.
    QFuture<CaptureWrite> insertUnlessNewestRepeats(const db::ClipboardEntriesCompanion& row,
                                                    const Retention& retention);
    // Applies retention as one transaction; the rows deleted.
    QFuture<RemovedFiles> applyRetention(const Retention& retention);
    // Every image and thumbnail path a row names.
    QFuture<std::vector<QString>> namedFiles();

private:
    std::shared_ptr<AppDatabase> database_;
};

} // namespace zorvik
