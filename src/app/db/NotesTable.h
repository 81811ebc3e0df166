#pragma once

#include "app/db/Note.h"
#include "app/db/NotesCompanion.h"
#include "app/db/NotesWatch.h"

#include <QSet>

#include <memory>
#include <vector>

namespace SQLite {
class Database;
}

namespace zorvik {

// Typed statements over the table "notes". Used on the database's worker, inside
// AppDatabase::read and AppDatabase::write (for writes, name DatabaseTable::Notes).
class NotesTable {
public:
    static constexpr const char* kName = "notes";
    static const char* const kCreateSql;

    explicit NotesTable(SQLite::Database& database) : database_(database) {}

    // Every row in ascending id order. A row whose tags are not a JSON array of strings reads
    // with null tags (and is logged) instead of failing the whole select.
    std::vector<db::Note> selectAll() const;

    // Inserts the row and returns its id. Throws MissingColumnException without title or body.
    qint64 insert(const db::NotesCompanion& values);

    // Sets the present columns of the row with that id; returns the number of changed rows (0 for
    // an id that does not exist: nothing is created). Throws DatabaseException when no column is
    // present.
    int updateById(qint64 id, const db::NotesCompanion& values);

    // Returns the number of deleted rows.
    int deleteById(qint64 id);

    // The notes as a list holds them: every row, or the rows with these ids, in ascending id
    // order, each without its raw text (null).
    QList<db::Note> selectListed() const;
    QList<db::Note> selectListed(const QSet<qint64>& ids) const;
    // The raw text of the row with that id; null for a row without one or no such row.
    std::optional<QString> selectRaw(qint64 id) const;

    // The live stream of changes of selectListed().
    static std::unique_ptr<NotesWatch> watchAll(AppDatabase& database, QObject* parent = nullptr);

private:
    QList<db::Note> selectWhere(const std::string& sql, const QList<qint64>& ids = {}) const;

    SQLite::Database& database_;
};

} // namespace zorvik
