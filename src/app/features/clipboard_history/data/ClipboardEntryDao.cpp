#include "app/features/clipboard_history/data/ClipboardEntryDao.h"

#include "app/db/AppDatabase.h"
#include "app/db/DatabaseConnection.h"

namespace zorvik {

namespace {

using Order = ClipboardEntriesTable::Order;
using Rows = ClipboardEntryDao::Rows;
using RemovedFiles = ClipboardEntryDao::RemovedFiles;

void deleteRows(ClipboardEntriesTable& table, const RemovedFiles& rows, RemovedFiles& removed) {
    if (rows.empty())
        return;
    std::vector<qint64> ids;
    ids.reserve(rows.size());
    for (const auto& row : rows)
        ids.push_back(row.id);
    table.deleteByIds(ids);
    removed.insert(removed.end(), rows.begin(), rows.end());
}

// The age pass first, so the count pass sees the rows that survived it, and the size pass
// those that survived both.
RemovedFiles retain(ClipboardEntriesTable& table, const ClipboardEntryDao::Retention& retention) {
    RemovedFiles removed;
    deleteRows(table, table.filesCopiedBefore(retention.cutoff), removed);
    deleteRows(table, table.filesOldestBeyondLimit(retention.maxEntries), removed);
    deleteRows(table, table.filesOldestBeyondBytes(retention.maxBytes), removed);
    return removed;
}

} // namespace

QFuture<Rows> ClipboardEntryDao::listEntries(std::optional<qint64> limit) {
    return database_->read([limit](DatabaseConnection& c) {
        return c.clipboardEntries().select(Order::NewestFirst, limit);
    });
}

QFuture<Rows> ClipboardEntryDao::listPreviews(qint64 limit, qint64 previewChars) {
    return database_->read([limit, previewChars](DatabaseConnection& c) {
        return c.clipboardEntries().selectPreviews(Order::NewestFirst, limit, previewChars);
    });
}

QFuture<std::optional<ClipboardEntry>> ClipboardEntryDao::findEntry(qint64 id) {
    return database_->read(
        [id](DatabaseConnection& c) { return c.clipboardEntries().selectById(id); });
}

QFuture<qint64> ClipboardEntryDao::countEntries() {
    return database_->read([](DatabaseConnection& c) { return c.clipboardEntries().count(); });
}

QFuture<Rows> ClipboardEntryDao::selectOldestBeyondLimit(qint64 limit) {
    return database_->read([limit](DatabaseConnection& c) {
        return c.clipboardEntries().selectOldestBeyondLimit(limit);
    });
}

QFuture<Rows> ClipboardEntryDao::selectOlderThan(const QDateTime& time) {
    return database_->read(
        [time](DatabaseConnection& c) { return c.clipboardEntries().selectCopiedBefore(time); });
}

QFuture<void> ClipboardEntryDao::deleteByIds(const std::vector<qint64>& ids) {
    return database_->write(
        [ids](DatabaseConnection& c) {
            if (!ids.empty())
                c.clipboardEntries().deleteByIds(ids);
        },
        DatabaseTable::ClipboardEntries);
}

QFuture<void> ClipboardEntryDao::deleteEntry(qint64 id) {
    return database_->write([id](DatabaseConnection& c) { c.clipboardEntries().deleteById(id); },
                            DatabaseTable::ClipboardEntries);
}

QFuture<void> ClipboardEntryDao::insertEntry(const db::ClipboardEntriesCompanion& row) {
    return database_->write(
        [row](DatabaseConnection& c) { c.clipboardEntries().insertOrIgnore(row); },
        DatabaseTable::ClipboardEntries);
}

QFuture<ClipboardEntryDao::CaptureWrite>
ClipboardEntryDao::insertUnlessNewestRepeats(const db::ClipboardEntriesCompanion& row,
                                             const Retention& retention) {
    return database_->write(
        [row, retention](DatabaseConnection& c) {
            ClipboardEntriesTable& table = c.clipboardEntries();
            CaptureWrite result;
            if (table.newestContentHash() == row.contentHash.value()) {
                const Rows newest = table.select(Order::NewestFirst, 1);
                result.kept = newest.front();
                return result;
            }
            table.insertOrIgnore(row);
            result.stored = true;
            result.removed = retain(table, retention);
            return result;
        },
        DatabaseTable::ClipboardEntries);
}

QFuture<RemovedFiles> ClipboardEntryDao::applyRetention(const Retention& retention) {
    return database_->write(
        [retention](DatabaseConnection& c) { return retain(c.clipboardEntries(), retention); },
        DatabaseTable::ClipboardEntries);
}

QFuture<std::vector<QString>> ClipboardEntryDao::namedFiles() {
    return database_->read([](DatabaseConnection& c) { return c.clipboardEntries().namedFiles(); });
}

} // namespace zorvik
