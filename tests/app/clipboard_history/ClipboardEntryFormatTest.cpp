/*
 * Checks ClipboardEntryFormat's text helpers against a fixed now: relative ages, byte sizes, file
 * names taken from paths, and the meta line that joins source, age and size.
 */
#include "app/features/clipboard_history/presentation/ClipboardEntryFormat.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace zorvik;

TEST(ClipboardEntryFormatTest, RelativeTimesUseWholeUnits) {
    const QDateTime now = QDateTime::fromString("2026-03-01T12:00:00Z", Qt::ISODate);
    // Ages round down to whole units. Negative ages and anything under a minute read "now", 59m59s
    // reads "59m ago", and 47 hours is still "1d ago".
    const struct {
        qint64 secondsAgo;
        const char* text;
    } rows[] = {
        {-5, "now"}, // a clock that went back
        {0, "now"},
        {59, "now"},
        {60, "1m ago"},
        {59 * 60 + 59, "59m ago"},
        {61 * 60, "1h ago"},
        {23 * 3600 + 59 * 60, "23h ago"},
        {23 * 3600 + 59 * 60 + 59, "23h ago"},
        {24 * 3600, "1d ago"},
        {47 * 3600, "1d ago"},
        {30 * 24 * 3600, "30d ago"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.secondsAgo);
        EXPECT_EQ(ClipboardEntryFormat::relativeTime(now.addSecs(-row.secondsAgo), now), row.text);
    }
}

TEST(ClipboardEntryFormatTest, SizesAndFileNames) {
    // Units switch at 1024 and 1048576 bytes, with one decimal above bytes. There is no unit above
    // MB, so 5 GiB reads "5120.0 MB", and 1048575 bytes rounds up to "1024.0 KB".
    const struct {
        qint64 bytes;
        const char* text;
    } sizes[] = {{0, "0 B"},
                 {1023, "1023 B"},
                 {1024, "1.0 KB"},
                 {1536, "1.5 KB"},
                 {1048575, "1024.0 KB"},
                 {1048576, "1.0 MB"},
                 {5LL << 30, "5120.0 MB"}};
    for (const auto& row : sizes)
        EXPECT_EQ(ClipboardEntryFormat::size(row.bytes), row.text) << row.bytes;

    EXPECT_EQ(ClipboardEntryFormat::fileName(QString("/home/u/report.pdf")), "report.pdf");
    // A path ending in a slash yields an empty name, while a missing path yields "File".
    EXPECT_EQ(ClipboardEntryFormat::fileName(QString("/home/u/folder/")), "");
    EXPECT_EQ(ClipboardEntryFormat::fileName(QString("plain")), "plain");
    EXPECT_EQ(ClipboardEntryFormat::fileName(std::nullopt), "File");
}

TEST(ClipboardEntryFormatTest, TheMetaLineNamesSourceAgeAndSizeWhenKnown) {
    const QDateTime now = QDateTime::fromString("2026-03-01T12:00:00Z", Qt::ISODate);
    // Parts are joined by a middle dot with two spaces on each side. An empty app name reads
    // "Unknown", and the size part is left out when byteSize is unset.
    const struct {
        const char* app;
        qint64 secondsAgo;
        std::optional<qint64> bytes;
        const char* line;
    } rows[] = {
        {"Editor", 90, 2048, "Editor  ·  1m ago  ·  2.0 KB"},
        {"", 3 * 3600, 21, "Unknown  ·  3h ago  ·  21 B"},
        {"Terminal", 10, std::nullopt, "Terminal  ·  now"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        ClipboardEntry entry;
        entry.sourceAppName = row.app;
        entry.copiedAt = now.addSecs(-row.secondsAgo);
        entry.byteSize = row.bytes;
        // fromUtf8 is needed because the expected line contains the non-ASCII dot.
        EXPECT_EQ(ClipboardEntryFormat::metaLine(entry, now), QString::fromUtf8(row.line));
    }
}
