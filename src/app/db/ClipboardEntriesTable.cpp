/*
 * Builds and runs the SQL for "clipboard_entries" on a borrowed SQLite::Database. Every row query
 * shares one column list and one ordering helper, and readEntry consumes the columns in exactly
 * that listed order. Inserts pass through columnsOf, which turns a companion into ColumnValues and
 * checks the required columns before any statement is prepared. The retention queries read only
 * the id and the two file paths, so the text column is never fetched for them.
 */
#include "app/db/ClipboardEntriesTable.h"

#include "app/db/ColumnValues.h"
#include "app/db/DateTimeConverter.h"
#include "app/db/RowReader.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <string>

namespace zorvik {
namespace {

// Shared by kSelectColumns and selectPreviews so both list the columns after text_content in the
// order readEntry reads them; a column added here must be read at the same place in readEntry.
const std::string kColumnsAfterText =
    "file_path, image_blob_path, thumbnail_path, byte_size, width, height, source_app_name, "
    "source_app_bundle_id, source_app_icon_path, content_hash, copied_at";
const std::string kSelectColumns =
    "SELECT id, type, text_content, " + kColumnsAfterText + " FROM clipboard_entries";

// Both keys take the same direction, so rows with equal copied_at come back in a stable id order;
// NewestFirst gives " ORDER BY copied_at DESC, id DESC". The leading space lets it be appended to
// any statement, and filesOldestBeyondBytes strips it with substr(1) to place it inside OVER
// (...).
std::string orderBy(ClipboardEntriesTable::Order order) {
    const std::string direction =
        order == ClipboardEntriesTable::Order::NewestFirst ? "DESC" : "ASC";
    return " ORDER BY copied_at " + direction + ", id " + direction;
}

// add skips absent values, so the insert names only the present columns and the database assigns
// the rest, such as the id. The required checks run after all columns are added and throw before
// any statement is built.
ColumnValues columnsOf(const db::ClipboardEntriesCompanion& values) {
    ColumnValues columns(ClipboardEntriesTable::kName);
    columns.add("type", values.type);
    columns.add("text_content", values.textContent);
    columns.add("file_path", values.filePath);
    columns.add("image_blob_path", values.imageBlobPath);
    columns.add("thumbnail_path", values.thumbnailPath);
    columns.add("byte_size", values.byteSize);
    columns.add("width", values.width);
    columns.add("height", values.height);
    columns.add("source_app_name", values.sourceAppName);
    columns.add("source_app_bundle_id", values.sourceAppBundleId);
    columns.add("source_app_icon_path", values.sourceAppIconPath);
    columns.add("content_hash", values.contentHash);
    columns.add("copied_at", values.copiedAt);
    for (const char* required :
         {"type", "source_app_name", "source_app_bundle_id", "content_hash", "copied_at"})
        columns.require(required);
    return columns;
}

// A "type" that names no kind throws ClipboardEventFormatException.
ClipboardEntry readEntry(SQLite::Statement& statement) {
    RowReader reader(statement);
    ClipboardEntry entry;
    entry.id = reader.integer();
    entry.kind = clipboardEntryKindNamed(reader.text());
    entry.text = reader.optionalText();
    entry.filePath = reader.optionalText();
    entry.imageBlobPath = reader.optionalText();
    entry.thumbnailPath = reader.optionalText();
    entry.byteSize = reader.optionalInteger();
    entry.width = reader.optionalInteger();
    entry.height = reader.optionalInteger();
    entry.sourceAppName = reader.text();
    entry.sourceAppBundleId = reader.text();
    entry.sourceAppIconPath = reader.optionalText();
    entry.contentHash = reader.text();
    // Normalized to UTC whatever time spec the converter returns.
    entry.copiedAt = reader.dateTime().toUTC();
    return entry;
}

// Steps until no row is left; no rows gives an empty vector. An exception from readEntry
// propagates and discards the rows read so far.
std::vector<ClipboardEntry> readAll(SQLite::Statement& statement) {
    std::vector<ClipboardEntry> entries;
    while (statement.executeStep())
        entries.push_back(readEntry(statement));
    return entries;
}

// The paths are NULL or sit before a text's overflow pages, so the text is never read.
const std::string kSelectFiles =
    "SELECT id, image_blob_path, thumbnail_path FROM clipboard_entries";

// Expects the three columns of kSelectFiles in that order; NULL paths come back as empty
// optionals.
std::vector<db::ClipboardEntryFiles> readAllFiles(SQLite::Statement& statement) {
    std::vector<db::ClipboardEntryFiles> files;
    while (statement.executeStep()) {
        RowReader reader(statement);
        db::ClipboardEntryFiles row;
        row.id = reader.integer();
        row.imageBlobPath = reader.optionalText();
        row.thumbnailPath = reader.optionalText();
        files.push_back(std::move(row));
    }
    return files;
}

// Strictly before: a row copied exactly at `time` stays. The bound value is the integer
// DateTimeConverter::toSql makes of the time.
const std::string kCopiedBefore = " WHERE copied_at < ?";

} // namespace

// AUTOINCREMENT keeps SQLite from reusing the id of a deleted row, so ids only grow. copied_at is
// an integer, matching the integer bound by the time queries.
const char* const ClipboardEntriesTable::kCreateSql =
    "CREATE TABLE IF NOT EXISTS clipboard_entries ("
    "id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
    "type TEXT NOT NULL, "
    "text_content TEXT NULL, "
    "file_path TEXT NULL, "
    "image_blob_path TEXT NULL, "
    "thumbnail_path TEXT NULL, "
    "byte_size INTEGER NULL, "
    "width INTEGER NULL, "
    "height INTEGER NULL, "
    "source_app_name TEXT NOT NULL, "
    "source_app_bundle_id TEXT NOT NULL, "
    "source_app_icon_path TEXT NULL, "
    "content_hash TEXT NOT NULL, "
    "copied_at INTEGER NOT NULL)";

// Holds every column that orderBy, filesOldestBeyondBytes and newestContentHash use, so those
// queries can be answered from the index alone.
const char* const ClipboardEntriesTable::kTimeIndexSql =
    "CREATE INDEX IF NOT EXISTS clipboard_entries_by_time "
    "ON clipboard_entries (copied_at, id, type, byte_size, content_hash)";

// Touches only rows whose byte_size is still NULL, so running it again changes nothing. Casting to
// BLOB makes length() count bytes in the stored encoding rather than characters.
const char* const ClipboardEntriesTable::kTextSizesSql =
    "UPDATE clipboard_entries SET byte_size = length(CAST(text_content AS BLOB)) "
    "WHERE byte_size IS NULL AND type IN ('text', 'url') AND text_content IS NOT NULL";

// The last insert rowid is read on the same connection right after exec, so it is the id of this
// row.
qint64 ClipboardEntriesTable::insert(const db::ClipboardEntriesCompanion& values) {
    const ColumnValues columns = columnsOf(values);
    SQLite::Statement statement(database_, columns.insertSql().toStdString());
    columns.bind(statement);
    statement.exec();
    return database_.getLastInsertRowid();
}

// exec returns the number of changed rows; 0 means the row was skipped, and the last insert rowid
// would then still name an earlier row, which is why nothing is returned.
std::optional<qint64>
ClipboardEntriesTable::insertOrIgnore(const db::ClipboardEntriesCompanion& values) {
    const ColumnValues columns = columnsOf(values);
    SQLite::Statement statement(database_, columns.insertSql(true).toStdString());
    columns.bind(statement);
    if (statement.exec() == 0)
        return std::nullopt;
    return database_.getLastInsertRowid();
}

// The limit is bound as a parameter, and placeholder 1 exists only when a limit is given; a limit
// of 0 gives no rows.
std::vector<ClipboardEntry> ClipboardEntriesTable::select(Order order,
                                                          std::optional<qint64> limit) const {
    std::string sql = kSelectColumns + orderBy(order);
    if (limit)
        sql += " LIMIT ?";
    SQLite::Statement statement(database_, sql);
    if (limit)
        statement.bind(1, static_cast<int64_t>(*limit));
    return readAll(statement);
}

std::vector<ClipboardEntry> ClipboardEntriesTable::selectCopiedBefore(const QDateTime& time) const {
    SQLite::Statement statement(database_,
                                kSelectColumns + kCopiedBefore + orderBy(Order::OldestFirst));
    statement.bind(1, static_cast<int64_t>(DateTimeConverter::toSql(time)));
    return readAll(statement);
}

std::vector<db::ClipboardEntryFiles>
ClipboardEntriesTable::filesCopiedBefore(const QDateTime& time) const {
    SQLite::Statement statement(database_,
                                kSelectFiles + kCopiedBefore + orderBy(Order::OldestFirst));
    statement.bind(1, static_cast<int64_t>(DateTimeConverter::toSql(time)));
    return readAllFiles(statement);
}

// substr counts characters of a text, so previewChars 100 keeps the first 100; a NULL text stays
// NULL. The column order equals kSelectColumns so readEntry reads it unchanged, and the parameters
// are bound in placeholder order: length first, then limit.
std::vector<ClipboardEntry> ClipboardEntriesTable::selectPreviews(Order order, qint64 limit,
                                                                  qint64 previewChars) const {
    SQLite::Statement statement(database_, "SELECT id, type, substr(text_content, 1, ?), " +
                                               kColumnsAfterText + " FROM clipboard_entries" +
                                               orderBy(order) + " LIMIT ?");
    statement.bind(1, static_cast<int64_t>(previewChars));
    statement.bind(2, static_cast<int64_t>(limit));
    return readAll(statement);
}

// id is the primary key, so at most one row matches and only the first step is read.
std::optional<ClipboardEntry> ClipboardEntriesTable::selectById(qint64 id) const {
    SQLite::Statement statement(database_, kSelectColumns + " WHERE id = ?");
    statement.bind(1, static_cast<int64_t>(id));
    if (!statement.executeStep())
        return std::nullopt;
    return readEntry(statement);
}

// Uses the same order as select with NewestFirst, so among rows with equal copied_at the highest
// id wins; an empty table yields no step and nothing.
std::optional<QString> ClipboardEntriesTable::newestContentHash() const {
    SQLite::Statement statement(database_, "SELECT content_hash FROM clipboard_entries" +
                                               orderBy(Order::NewestFirst) + " LIMIT 1");
    if (!statement.executeStep())
        return std::nullopt;
    return QString::fromStdString(statement.getColumn(0).getString());
}

// With 120 rows and limit 100, rows - limit is 20, so the 20 oldest rows are returned; at or under
// the limit nothing is queried.
std::vector<ClipboardEntry> ClipboardEntriesTable::selectOldestBeyondLimit(qint64 limit) const {
    const qint64 rows = count();
    if (rows <= limit)
        return {};
    return select(Order::OldestFirst, rows - limit);
}

// Same arithmetic as selectOldestBeyondLimit, but reading only the id and the two paths.
std::vector<db::ClipboardEntryFiles>
ClipboardEntriesTable::filesOldestBeyondLimit(qint64 limit) const {
    const qint64 rows = count();
    if (rows <= limit)
        return {};
    SQLite::Statement statement(database_, kSelectFiles + orderBy(Order::OldestFirst) + " LIMIT ?");
    statement.bind(1, static_cast<int64_t>(rows - limit));
    return readAllFiles(statement);
}

std::vector<db::ClipboardEntryFiles>
ClipboardEntriesTable::filesOldestBeyondBytes(qint64 maxBytes) const {
    // The running total from the newest row; a row goes when the total up to it passes the cap.
    // Sizes come from the time index (a text's size is its byte_size), so only the rows that go
    // are read. A file list keeps no bytes of ours: byte_size is the size of the user's file.
    SQLite::Statement statement(
        database_, kSelectFiles +
                       " WHERE id IN (SELECT id FROM (SELECT id, SUM(CASE WHEN type = 'file' "
                       "THEN 0 ELSE COALESCE(byte_size, 0) END) OVER (" +
                       orderBy(Order::NewestFirst).substr(1) +
                       ") AS kept FROM clipboard_entries) WHERE kept > ?)" +
                       orderBy(Order::OldestFirst));
    // Each row's total includes itself: sizes 40, 30, 50 from newest to oldest with maxBytes 60
    // give totals 40, 70, 120, so the two older rows go and come back oldest first. A single
    // newest row larger than the cap goes as well, and "file" rows add nothing.
    statement.bind(1, static_cast<int64_t>(maxBytes));
    return readAllFiles(statement);
}

// UNION drops duplicates, so a path named by several rows, or as both image and thumbnail, appears
// once; the order is not fixed.
std::vector<QString> ClipboardEntriesTable::namedFiles() const {
    SQLite::Statement statement(
        database_,
        "SELECT image_blob_path FROM clipboard_entries WHERE image_blob_path IS NOT NULL "
        "UNION SELECT thumbnail_path FROM clipboard_entries "
        "WHERE thumbnail_path IS NOT NULL");
    std::vector<QString> paths;
    while (statement.executeStep())
        paths.push_back(QString::fromStdString(statement.getColumn(0).getString()));
    return paths;
}

// id is NOT NULL, so COUNT(id) is the row count; an aggregate always yields one row, so the step's
// result needs no check.
qint64 ClipboardEntriesTable::count() const {
    SQLite::Statement statement(database_, "SELECT COUNT(id) FROM clipboard_entries");
    statement.executeStep();
    return statement.getColumn(0).getInt64();
}

// Returns 0 when no row has the id.
int ClipboardEntriesTable::deleteById(qint64 id) {
    SQLite::Statement statement(database_, "DELETE FROM clipboard_entries WHERE id = ?");
    statement.bind(1, static_cast<int64_t>(id));
    return statement.exec();
}

// One placeholder per id: three ids give "id IN (?, ?, ?)". An empty list returns 0 without
// preparing a statement. A repeated id deletes its row once, and the result counts rows, not ids.
int ClipboardEntriesTable::deleteByIds(const std::vector<qint64>& ids) {
    if (ids.empty())
        return 0;
    std::string parameters = "?";
    for (size_t i = 1; i < ids.size(); ++i)
        parameters += ", ?";
    SQLite::Statement statement(database_,
                                "DELETE FROM clipboard_entries WHERE id IN (" + parameters + ")");
    int index = 1;
    for (qint64 id : ids)
        statement.bind(index++, static_cast<int64_t>(id));
    return statement.exec();
}

} // namespace zorvik
