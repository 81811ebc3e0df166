#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace zorvik {

// The two date texts of the note cards and the overview, in English.
class NoteDates {
public:
    // "March 05, 2025 at 14:07".
    static QString full(const QDateTime& time, const QTimeZone& zone = QTimeZone::systemTimeZone());
    // Calendar days in the zone: "Today 9:05", "Yesterday", "3 days ago", else "Mar 05 2025"
    // (also for a time after now).
    static QString relative(const QDateTime& time, const QDateTime& now,
                            const QTimeZone& zone = QTimeZone::systemTimeZone());
};

} // namespace zorvik
