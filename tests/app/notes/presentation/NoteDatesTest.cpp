/*
 * Checks NoteDates' two formatters against a fixed Berlin zone and UTC. Relative dates compare
 * calendar days in the given zone rather than elapsed hours, so midnight crossings and
 * daylight-saving changes count whole days. Any created time later than now falls back to the
 * short date.
 */
#include "app/features/notes/presentation/search/NoteDates.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace zorvik;

TEST(NoteDatesTest, RelativeDatesCountCalendarDaysInTheLocalZone) {
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    auto at = [&](int y, int m, int d, int h, int min) {
        return QDateTime(QDate(y, m, d), QTime(h, min), berlin);
    };
    struct Case {
        const char* name;
        QDateTime created;
        QDateTime now;
        const char* text;
    };
    // Each case is traced by calendar date. A minute across midnight is "Yesterday". From 23:00 on
    // Feb 27 to 01:00 on Mar 5 is just over five days elapsed but six dates apart. Seven dates
    // apart switches to "MMM dd yyyy". The spring change gives 47.5 hours but still "2 days ago".
    // A created time even one minute ahead of now shows the date. Today's times keep an unpadded
    // hour.
    const QList<Case> cases = {
        {"same day", at(2025, 3, 5, 9, 5), at(2025, 3, 5, 14, 7), "Today 9:05"},
        {"just before midnight", at(2025, 3, 5, 23, 59), at(2025, 3, 5, 23, 59), "Today 23:59"},
        {"23:00 yesterday at 08:00", at(2025, 3, 4, 23, 0), at(2025, 3, 5, 8, 0), "Yesterday"},
        {"a minute across midnight", at(2025, 3, 4, 23, 59), at(2025, 3, 5, 0, 0), "Yesterday"},
        {"six calendar days", at(2025, 2, 27, 23, 0), at(2025, 3, 5, 1, 0), "6 days ago"},
        {"seven days shows the date", at(2025, 2, 26, 12, 0), at(2025, 3, 5, 12, 0), "Feb 26 2025"},
        {"over the spring DST change", at(2025, 3, 29, 12, 0), at(2025, 3, 31, 11, 30),
         "2 days ago"},
        {"the 23-hour day itself", at(2025, 3, 30, 0, 30), at(2025, 3, 30, 23, 30), "Today 0:30"},
        {"over the autumn DST change", at(2025, 10, 25, 23, 30), at(2025, 10, 26, 23, 30),
         "Yesterday"},
        {"a future time shows the date", at(2025, 3, 8, 10, 0), at(2025, 3, 5, 10, 0),
         "Mar 08 2025"},
        {"a minute ahead today", at(2025, 3, 5, 10, 1), at(2025, 3, 5, 10, 0), "Mar 05 2025"},
    };
    for (const Case& c : cases) {
        // Names the failing case in the output, since every row shares one EXPECT.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NoteDates::relative(c.created, c.now, berlin), c.text);
    }
    // The same instants read in another zone can fall on other days.
    EXPECT_EQ(NoteDates::relative(at(2025, 3, 5, 0, 30), at(2025, 3, 5, 8, 0), berlin),
              "Today 0:30");
    // Berlin is six hours ahead of New York here. So 00:30 on Mar 5 in Berlin is 18:30 on Mar 4 in
    // New York, while 08:00 is 02:00 on Mar 5, one calendar day later.
    EXPECT_EQ(NoteDates::relative(at(2025, 3, 5, 0, 30), at(2025, 3, 5, 8, 0),
                                  QTimeZone("America/New_York")),
              "Yesterday");
}

// Unlike the relative form, the full form zero-pads both the day and the hour, as in 09:03.
TEST(NoteDatesTest, TheFullDateHasTwoDigitDaysAndA24HourClock) {
    const QTimeZone utc = QTimeZone::utc();
    EXPECT_EQ(NoteDates::full(QDateTime(QDate(2025, 3, 5), QTime(14, 7), utc), utc),
              "March 05, 2025 at 14:07");
    EXPECT_EQ(NoteDates::full(QDateTime(QDate(2024, 12, 31), QTime(9, 3), utc), utc),
              "December 31, 2024 at 09:03");
}
