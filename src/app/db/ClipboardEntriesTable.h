#pragma once

#include "app/db/ClipboardEntriesCompanion.h"
#include "app/db/ClipboardEntryFiles.h"
#include "channel/ClipboardEntry.h"

#include <QDateTime>

#include <optional>
#include <vector>

namespace SQLite {
class Database;
}

namespace zorvik {

// Typed statements over the table "clipboard_entries". Used on the database's worker, inside
// AppDatabase::read and AppDatabase::write (for writes, name DatabaseTable::ClipboardEntries).
class ClipboardEntriesTable {
public:
    static constexpr const char* kName = "clipboard_entries";
    static const char* const kCreateSql;
    // Orders the rows and sums their sizes without reading them: a row's later columns sit
    // behind its text, which may span hundreds of pages.
    static const char* const kTimeIndexSql;
    // Gives the texts stored before their size was kept their size in bytes.
    static const char* const kTextSizesSql;

    // By copied_at, ties by id, both in the same direction.
    enum class Order { NewestFirst, OldestFirst };

    explicit ClipboardEntriesTable(SQLite::Database& database) : database_(database) {}

    // Inserts the row and returns its id. Throws MissingColumnException without type,
    // sourceAppName, sourceAppBundleId, contentHash or copiedAt; nothing is stored then.
    qint64 insert(const db::ClipboardEntriesCompanion& values);
    // INSERT OR IGNORE: the new id, or nothing when a constraint made SQLite skip the row.
    std::optional<qint64> insertOrIgnore(const db::ClipboardEntriesCompanion& values);

    // The rows in the given order, at most `limit` of them when given.
    std::vector<ClipboardEntry> select(Order order, std::optional<qint64> limit = {}) const;
    // As select, with each text cut to its first previewChars characters.
    std::vector<ClipboardEntry> selectPreviews(Order order, qint64 limit,
                                               qint64 previewChars) const;
    std::optional<ClipboardEntry> selectById(qint64 id) const;
    // The content hash of the newest row; none in an empty table.
    std::optional<QString> newestContentHash() const;
    // The oldest rows beyond the newest `limit`, oldest first.
    std::vector<ClipboardEntry> selectOldestBeyondLimit(qint64 limit) const;
    // What retention removes, oldest first, read without the texts: the rows copied before
    // `time`, the oldest beyond the newest `limit`, and the oldest that take the bytes kept
    // (texts, and image blobs) past maxBytes, counted from the newest.
    std::vector<db::ClipboardEntryFiles> filesCopiedBefore(const QDateTime& time) const;
    std::vector<db::ClipboardEntryFiles> filesOldestBeyondLimit(qint64 limit) const;
    std::vector<db::ClipboardEntryFiles> filesOldestBeyondBytes(qint64 maxBytes) const;
    // Every image and thumbnail path a row names.
    std::vector<QString> namedFiles() const;
    // The rows copied strictly before `time`, oldest first.
    std::vector<ClipboardEntry> selectCopiedBefore(const QDateTime& time) const;
    qint64 count() const;

    // Each returns the number of deleted rows.
    int deleteById(qint64 id);
    int deleteByIds(const std::vector<qint64>& ids);

private:
    SQLite::Database& database_;
};

} // namespace zorvik
