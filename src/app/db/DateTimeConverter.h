#pragma once

#include <QDateTime>

namespace zorvik {

// Date-and-time columns: whole Unix seconds, rounded down (also before 1970).
class DateTimeConverter {
public:
    static qint64 toSql(const QDateTime& time);
    // Local time with zero milliseconds.
    static QDateTime fromSql(qint64 seconds);
};

} // namespace zorvik
