#include "app/features/clipboard_history/data/ClipboardEntryDao.h"

#include "app/db/AppDatabase.h"
#include "app/db/DatabaseConnection.h"

namespace zorvik {

using Order = ClipboardEntriesTable::Order;

QFuture<ClipboardEntryDao::Rows> ClipboardEntryDao::listEntries(std::optional<qint64> limit) {
    return database_.read([limit](DatabaseConnection& c) {
        return c.clipboardEntries().select(Order::NewestFirst, limit);
    });
}

QFuture<qint64> ClipboardEntryDao::countEntries() {
    return database_.read([](DatabaseConnection& c) { return c.clipboardEntries().count(); });
}

QFuture<ClipboardEntryDao::Rows> ClipboardEntryDao::selectOldestBeyondLimit(qint64 limit) {
    return database_.read([limit](DatabaseConnection& c) {
        const qint64 count = c.clipboardEntries().count();
        if (count <= limit)
            return Rows();
        return c.clipboardEntries().select(Order::OldestFirst, count - limit);
    });
}

QFuture<ClipboardEntryDao::Rows> ClipboardEntryDao::selectOlderThan(const QDateTime& time) {
    return database_.read(
        [time](DatabaseConnection& c) { return c.clipboardEntries().selectCopiedBefore(time); });
}

QFuture<void> ClipboardEntryDao::deleteByIds(const std::vector<qint64>& ids) {
    return database_.write(
        [ids](DatabaseConnection& c) {
            if (!ids.empty())
                c.clipboardEntries().deleteByIds(ids);
        },
        DatabaseTable::ClipboardEntries);
}

QFuture<void> ClipboardEntryDao::deleteEntry(qint64 id) {
    return database_.write([id](DatabaseConnection& c) { c.clipboardEntries().deleteById(id); },
                           DatabaseTable::ClipboardEntries);
}

QFuture<void> ClipboardEntryDao::insertEntry(const db::ClipboardEntriesCompanion& row) {
    return database_.write([row](DatabaseConnection& c) { c.clipboardEntries().insertOrIgnore(row); },
                           DatabaseTable::ClipboardEntries);
}

} // namespace zorvik
