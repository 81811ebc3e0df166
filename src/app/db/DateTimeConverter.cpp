#include "app/db/DateTimeConverter.h"

namespace zorvik {

qint64 DateTimeConverter::toSql(const QDateTime& time) {
    const qint64 ms = time.toMSecsSinceEpoch();
    // Integer division truncates towards zero; times before 1970 must round down instead.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

QDateTime DateTimeConverter::fromSql(qint64 seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
}

} // namespace zorvik
