#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace zorvik {

// A value as bound to a statement parameter: NULL, an integer or a text.
using SqlValue = std::variant<std::monostate, qint64, QString>;

SqlValue toSqlValue(const QString& text);
SqlValue toSqlValue(qint64 number);
SqlValue toSqlValue(const QDateTime& time);
SqlValue toSqlValue(const QStringList& list);

template <typename T> SqlValue toSqlValue(const std::optional<T>& value) {
    return value ? toSqlValue(*value) : SqlValue();
}

} // namespace zorvik
