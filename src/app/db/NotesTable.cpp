/*
 * Maps the table "notes" to db::Note values and back. Writes put the companion's columns into a
 * ColumnValues, which produces and binds the SQL. Every select reads its rows through readNote,
 * with one tag-list cache per statement. Listed selects put NULL in place of the raw column, and
 * sets of ids are split into statements of at most kIdsPerStatement parameters.
 */
#include "app/db/NotesTable.h"

#include "app/db/ColumnValues.h"
#include "app/db/DatabaseConnection.h"
#include "app/db/DatabaseException.h"
#include "app/db/RowReader.h"
#include "app/db/StringListConverter.h"
#include "ground/logging/LogCategories.h"

#include <QHash>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>

namespace zorvik {
namespace {

// The column order here must match the order in which readNote reads, since RowReader reads by
// position.
const char* const kSelectColumns = "SELECT id, title, body, tags, raw, created_at FROM notes";
// The raw text is the largest column and only the editor, the export and the duplicate check of
// an import need it: lists leave it in the file.
const char* const kSelectListed = "SELECT id, title, body, tags, NULL, created_at FROM notes";
// Ids bound per statement, well below SQLite's cap on parameters.
constexpr qsizetype kIdsPerStatement = 500;

// The names must be the columns of kCreateSql; insert and updateById both use this one mapping.
ColumnValues columnsOf(const db::NotesCompanion& values) {
    ColumnValues columns(NotesTable::kName);
    columns.add("title", values.title);
    columns.add("body", values.body);
    columns.add("tags", values.tags);
    columns.add("raw", values.raw);
    columns.add("created_at", values.createdAt);
    return columns;
}

// The tag lists read by one select, by their text: notes share a few lists, and rows with the
// same tags then share one list rather than each holding a copy.
using TagLists = QHash<QString, QStringList>;

// One unreadable tags value must not hide every note: that row reads without tags.
std::optional<QStringList> readTags(qint64 id, const std::optional<QString>& text,
                                    TagLists& lists) {
    // A null tags column stays null and adds nothing to the cache.
    if (!text)
        return std::nullopt;
    if (const auto found = lists.constFind(*text); found != lists.cend())
        return *found;
    try {
        const std::optional<QStringList> tags = StringListConverter::fromSql(text);
        // Only lists that parsed are cached. A text that fails to parse throws before reaching the
        // insert, so it is parsed again, and logged again, on every row that holds it.
        if (tags)
            lists.insert(*text, *tags);
        return tags;
    } catch (const DatabaseException& e) {
        qCWarning(lcDatabase).noquote()
            << "[Database] note" << id << "read without tags:" << e.message();
        return std::nullopt;
    }
}

// Reads the six columns in select order. With kSelectListed the raw column is NULL and reads as
// nullopt.
db::Note readNote(SQLite::Statement& statement, TagLists& tagLists) {
    RowReader reader(statement);
    db::Note note;
    note.id = reader.integer();
    note.title = reader.text();
    note.content = reader.utf8();
    note.tags = readTags(note.id, reader.optionalText(), tagLists);
    note.raw = reader.optionalUtf8();
    note.createdAt = reader.optionalDateTime();
    return note;
}

} // namespace

// IF NOT EXISTS lets the migration run this on a file that already has the table. AUTOINCREMENT
// keeps SQLite from reusing the id of a deleted row.
const char* const NotesTable::kCreateSql = "CREATE TABLE IF NOT EXISTS notes ("
                                           "id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                           "title TEXT NOT NULL, "
                                           "body TEXT NOT NULL, "
                                           "tags TEXT NULL, "
                                           "raw TEXT NULL, "
                                           "created_at INTEGER NULL)";

std::vector<db::Note> NotesTable::selectAll() const {
    SQLite::Statement statement(database_, std::string(kSelectColumns) + " ORDER BY id ASC");
    std::vector<db::Note> notes;
    TagLists tagLists;
    while (statement.executeStep())
        notes.push_back(readNote(statement, tagLists));
    return notes;
}

qint64 NotesTable::insert(const db::NotesCompanion& values) {
    const ColumnValues columns = columnsOf(values);
    // Checked before the statement is prepared, so a missing title or body throws with nothing
    // sent to SQLite.
    columns.require("title");
    columns.require("body");
    SQLite::Statement statement(database_, columns.insertSql().toStdString());
    columns.bind(statement);
    statement.exec();
    // The rowid of this connection's latest insert; it is the id column because id is the INTEGER
    // PRIMARY KEY.
    return database_.getLastInsertRowid();
}

int NotesTable::updateById(qint64 id, const db::NotesCompanion& values) {
    const ColumnValues columns = columnsOf(values);
    if (columns.isEmpty())
        throw DatabaseException(QStringLiteral("Update of note %1 sets no column").arg(id));
    SQLite::Statement statement(database_, columns.updateByIdSql().toStdString());
    // The index that bind() returns is where the id goes, as the last parameter of
    // updateByIdSql().
    statement.bind(columns.bind(statement), static_cast<int64_t>(id));
    return statement.exec();
}

int NotesTable::deleteById(qint64 id) {
    SQLite::Statement statement(database_, "DELETE FROM notes WHERE id = ?");
    statement.bind(1, static_cast<int64_t>(id));
    return statement.exec();
}

QList<db::Note> NotesTable::selectListed() const {
    return selectWhere(std::string(kSelectListed) + " ORDER BY id ASC");
}

QList<db::Note> NotesTable::selectListed(const QSet<qint64>& ids) const {
    // Sorting gives each chunk an ascending run of ids, so appending the chunks in order keeps the
    // whole result in ascending id order. For example, 1200 ids run as chunks of 500, 500 and 200.
    QList<qint64> sorted = ids.values();
    std::sort(sorted.begin(), sorted.end());
    QList<db::Note> notes;
    // An empty set runs no statement and returns an empty list.
    for (qsizetype from = 0; from < sorted.size(); from += kIdsPerStatement) {
        const QList<qint64> chunk = sorted.mid(from, kIdsPerStatement);
        // The first placeholder is written here and the loop adds one for each further id, so a
        // chunk of n ids gets n placeholders.
        std::string sql = std::string(kSelectListed) + " WHERE id IN (?";
        for (qsizetype i = 1; i < chunk.size(); ++i)
            sql += ",?";
        notes += selectWhere(sql + ") ORDER BY id ASC", chunk);
    }
    return notes;
}

std::optional<QString> NotesTable::selectRaw(qint64 id) const {
    SQLite::Statement statement(database_, "SELECT raw FROM notes WHERE id = ?");
    statement.bind(1, static_cast<int64_t>(id));
    // No row with that id gives null, the same as a row whose raw is NULL.
    if (!statement.executeStep())
        return std::nullopt;
    return RowReader(statement).optionalText();
}

QList<db::Note> NotesTable::selectWhere(const std::string& sql, const QList<qint64>& ids) const {
    SQLite::Statement statement(database_, sql);
    // Parameters are numbered from 1, so ids[i] binds to placeholder i + 1. Without ids, the
    // statement runs as given.
    for (qsizetype i = 0; i < ids.size(); ++i)
        statement.bind(int(i + 1), static_cast<int64_t>(ids[i]));
    QList<db::Note> notes;
    TagLists tagLists;
    while (statement.executeStep())
        notes.append(readNote(statement, tagLists));
    return notes;
}

std::unique_ptr<NotesWatch> NotesTable::watchAll(AppDatabase& database, QObject* parent) {
    return std::make_unique<NotesWatch>(database, parent);
}

} // namespace zorvik
