#pragma once

#include "app/db/ClipboardEntriesCompanion.h"
#include "app/db/ClipboardEntry.h"

#include <QDateTime>
#include <QFuture>

#include <optional>
#include <vector>

namespace zorvik {

class AppDatabase;

// The only reader and writer of "clipboard_entries". Newest first means by copied_at, then by
// id, so copies made within one second keep their order.
class ClipboardEntryDao {
public:
    using Rows = std::vector<db::ClipboardEntry>;

    explicit ClipboardEntryDao(AppDatabase& database) : database_(database) {}

    QFuture<Rows> listEntries(std::optional<qint64> limit = {});
    QFuture<qint64> countEntries();
    // The oldest rows beyond the newest `limit`, oldest first.
    QFuture<Rows> selectOldestBeyondLimit(qint64 limit);
    QFuture<Rows> selectOlderThan(const QDateTime& time);
    QFuture<void> deleteByIds(const std::vector<qint64>& ids);
    QFuture<void> deleteEntry(qint64 id);
    QFuture<void> insertEntry(const db::ClipboardEntriesCompanion& row);

private:
    AppDatabase& database_;
};

} // namespace zorvik
