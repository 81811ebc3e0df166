/*
 * Turns the collected columns into SQL and parameters: insertSql and updateByIdSql list the
 * columns in the order they were added with one "?" each, and bind fills the placeholders in that
 * same order.
 */
#include "app/db/ColumnValues.h"

#include "app/db/MissingColumnException.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>

namespace zorvik {
namespace {

// A qint64 binds as a 64-bit integer, a QString as its UTF-8 bytes, and any other alternative as
// NULL.
void bindValue(SQLite::Statement& statement, int index, const SqlValue& value) {
    if (const auto* number = std::get_if<qint64>(&value)) {
        statement.bind(index, static_cast<int64_t>(*number));
    } else if (const auto* text = std::get_if<QString>(&value)) {
        statement.bind(index, text->toStdString());
    } else {
        statement.bind(index);
    }
}

} // namespace

// Names are compared by content, not by pointer, so a literal from anywhere matches the added
// name.
void ColumnValues::require(const char* column) const {
    const bool present = std::any_of(columns_.begin(), columns_.end(), [column](const Column& c) {
        return QLatin1String(c.name) == QLatin1String(column);
    });
    if (!present)
        throw MissingColumnException(QString::fromLatin1(table_), QString::fromLatin1(column));
}

// With type and copied_at added and orIgnore set, this gives "INSERT OR IGNORE INTO
// clipboard_entries (type, copied_at) VALUES (?, ?)".
QString ColumnValues::insertSql(bool orIgnore) const {
    QStringList names;
    QStringList parameters;
    for (const Column& column : columns_) {
        names << QString::fromLatin1(column.name);
        parameters << QStringLiteral("?");
    }
    return QStringLiteral("INSERT %1INTO %2 (%3) VALUES (%4)")
        .arg(orIgnore ? QStringLiteral("OR IGNORE ") : QString(), QString::fromLatin1(table_),
             names.join(QStringLiteral(", ")), parameters.join(QStringLiteral(", ")));
}

QString ColumnValues::updateByIdSql() const {
    QStringList assignments;
    for (const Column& column : columns_)
        assignments << QString::fromLatin1(column.name) + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE %1 SET %2 WHERE id = ?")
        .arg(QString::fromLatin1(table_), assignments.join(QStringLiteral(", ")));
}

// Two columns bind parameters 1 and 2 and return 3, the index for the id in updateByIdSql.
int ColumnValues::bind(SQLite::Statement& statement) const {
    int index = 1;
    for (const Column& column : columns_)
        bindValue(statement, index++, column.value);
    return index;
}

} // namespace zorvik
