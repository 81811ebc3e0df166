/*
 * Formats note dates in a fixed US English locale, so month names and words don't follow the
 * system language. full gives the absolute date and time; relative picks a phrase by calendar days
 * in the given zone.
 */
#include "app/features/notes/presentation/search/NoteDates.h"

#include <QLocale>

namespace zorvik {
namespace {

const QLocale& english() {
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

} // namespace

QString NoteDates::full(const QDateTime& time, const QTimeZone& zone) {
    return english().toString(time.toTimeZone(zone), QStringLiteral("MMMM dd, yyyy 'at' HH:mm"));
}

QString NoteDates::relative(const QDateTime& time, const QDateTime& now, const QTimeZone& zone) {
    const QDateTime local = time.toTimeZone(zone);
    // Days count calendar dates in the zone, not 24-hour spans: 23:50 yesterday to 00:10 now gives
    // 1, and a future time can give 0 or less, which the time <= now checks send to the plain
    // date.
    const qint64 days = local.date().daysTo(now.toTimeZone(zone).date());
    if (time <= now && days == 0)
        return QStringLiteral("Today ") + english().toString(local.time(), QStringLiteral("H:mm"));
    if (time <= now && days == 1)
        return QStringLiteral("Yesterday");
    if (time <= now && days > 1 && days < 7)
        return QString::number(days) + QStringLiteral(" days ago");
    return english().toString(local, QStringLiteral("MMM dd yyyy"));
}

} // namespace zorvik
