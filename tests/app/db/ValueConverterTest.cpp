#include "app/db/DatabaseException.h"
#include "app/db/DateTimeConverter.h"
#include "app/db/StringListConverter.h"

#include <gtest/gtest.h>

namespace zorvik {
namespace {

TEST(DateTimeConverterTest, StoresWholeSecondsRoundedDown) {
    struct Case {
        qint64 msSinceEpoch;
        qint64 seconds;
    };
    const Case cases[] = {
        {0, 0},     {750, 0},    {1000, 1},   {1704110400750, 1704110400},
        {-500, -1}, {-1000, -1}, {-1001, -2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateTimeConverter::toSql(QDateTime::fromMSecsSinceEpoch(c.msSinceEpoch)),
                  c.seconds)
            << c.msSinceEpoch;
    }
}

TEST(DateTimeConverterTest, ReadsBackAsLocalTimeWithoutMilliseconds) {
    const QDateTime written(QDate(2024, 1, 1), QTime(12, 0, 0, 750));
    const QDateTime read = DateTimeConverter::fromSql(DateTimeConverter::toSql(written));
    EXPECT_EQ(read, QDateTime(QDate(2024, 1, 1), QTime(12, 0, 0)));
    EXPECT_EQ(read.time().msec(), 0);
    EXPECT_EQ(read.timeSpec(), Qt::LocalTime);
}

TEST(StringListConverterTest, NullAndEmptyListAreStoredApart) {
    EXPECT_EQ(StringListConverter::toSql(std::nullopt), std::nullopt);
    EXPECT_EQ(StringListConverter::toSql(QStringList{}), QString("[]"));
    EXPECT_EQ(StringListConverter::toSql(QStringList{"a \"b\"", "ñ"}),
              QString(R"(["a \"b\"","ñ"])"));
    EXPECT_EQ(StringListConverter::fromSql(std::nullopt), std::nullopt);
    EXPECT_EQ(StringListConverter::fromSql(QString("[]")), QStringList{});
    EXPECT_EQ(StringListConverter::fromSql(QString(R"(["a \"b\"","ñ"])")),
              (QStringList{"a \"b\"", "ñ"}));
}

TEST(StringListConverterTest, RejectsTextThatIsNotAJsonArrayOfStrings) {
    for (const char* text : {"", "not json", "{\"a\":1}", "\"tag\"", "[\"a\",1]", "[null]"})
        EXPECT_THROW(StringListConverter::fromSql(QString(text)), DatabaseException) << text;
}

} // namespace
} // namespace zorvik
