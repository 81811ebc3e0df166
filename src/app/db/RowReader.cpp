/*
 * Each getter reads the column at index_ and moves index_ on by one. Callers must therefore call
 * exactly one getter per column, in select order; a skipped column shifts every later read. The
 * optional getters test for NULL first, then either step past the column or hand it to the plain
 * getter.
 */
#include "app/db/RowReader.h"

#include "app/db/DateTimeConverter.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>

namespace zorvik {

qint64 RowReader::integer() {
    return statement_.getColumn(index_++).getInt64();
}

std::optional<qint64> RowReader::optionalInteger() {
    const SQLite::Column column = statement_.getColumn(index_++);
    return column.isNull() ? std::nullopt : std::optional<qint64>(column.getInt64());
}

QString RowReader::text() {
    // getString copies the column's UTF-8 text, and fromStdString decodes it as UTF-8.
    return QString::fromStdString(statement_.getColumn(index_++).getString());
}

QByteArray RowReader::utf8() {
    const SQLite::Column column = statement_.getColumn(index_++);
    const char* text = column.getText(); // before getBytes(), as SQLite asks
    return QByteArray(text, column.getBytes());
}

std::optional<QByteArray> RowReader::optionalUtf8() {
    // Tests the column without advancing, so that utf8() still finds its column at index_.
    if (statement_.getColumn(index_).isNull()) {
        ++index_;
        return std::nullopt;
    }
    return utf8();
}

std::optional<QString> RowReader::optionalText() {
    if (statement_.getColumn(index_).isNull()) {
        ++index_;
        return std::nullopt;
    }
    return text();
}

QDateTime RowReader::dateTime() {
    return DateTimeConverter::fromSql(integer());
}

// A NULL column gives nullopt rather than the time at second 0.
std::optional<QDateTime> RowReader::optionalDateTime() {
    const std::optional<qint64> seconds = optionalInteger();
    return seconds ? std::optional<QDateTime>(DateTimeConverter::fromSql(*seconds)) : std::nullopt;
}

} // namespace zorvik
