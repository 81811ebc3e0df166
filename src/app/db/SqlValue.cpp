#include "app/db/SqlValue.h"

#include "app/db/DateTimeConverter.h"
#include "app/db/StringListConverter.h"

namespace zorvik {

SqlValue toSqlValue(const QString& text) {
    return text;
}

SqlValue toSqlValue(qint64 number) {
    return number;
}

SqlValue toSqlValue(const QDateTime& time) {
    return DateTimeConverter::toSql(time);
}

SqlValue toSqlValue(const QStringList& list) {
    return *StringListConverter::toSql(list);
}

} // namespace zorvik
