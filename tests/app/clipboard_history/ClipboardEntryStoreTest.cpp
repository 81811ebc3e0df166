#include "ClipboardHistoryFixture.h"

#include "app/features/clipboard_history/domain/DeleteClipboardEntry.h"
#include "app/features/clipboard_history/domain/FilterClipboardEntries.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

constexpr qint64 kDayMs = 24LL * 3600 * 1000;

class ClipboardEntryStoreTest : public ClipboardHistoryFixture {};

} // namespace

TEST_F(ClipboardEntryStoreTest, OnlyARepeatOfTheNewestEntryIsDropped) {
    captureText("A");
    captureText("A");
    EXPECT_EQ(texts(), (QStringList{"A"}));
    captureText("B");
    captureText("A");
    EXPECT_EQ(texts(), (QStringList{"A", "B", "A"}));
}

TEST_F(ClipboardEntryStoreTest, CopiesWithinOneSecondKeepTheirOrder) {
    const qint64 second = QDateTime::currentSecsSinceEpoch() * 1000;
    capture({{"type", "text"}, {"text", "first"}, {"copiedAtEpochMs", second + 100}});
    capture({{"type", "text"}, {"text", "second"}, {"copiedAtEpochMs", second + 600}});
    capture({{"type", "text"}, {"text", "second"}, {"copiedAtEpochMs", second + 900}});
    EXPECT_EQ(texts(), (QStringList{"second", "first"}));
}

TEST_F(ClipboardEntryStoreTest, KindAndHashFollowTheCapture) {
    captureText("https://a.b/c");
    capture({{"type", "text"}, {"text", " https://a.b"}});
    capture({{"type", "text"}});
    capture({{"type", "text"}}); // a null text hashes "" and repeats the newest
    const auto& entries = controller().entries();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[2].kind, ClipboardEntryKind::url);
    EXPECT_EQ(entries[1].kind, ClipboardEntryKind::text);
    EXPECT_EQ(entries[0].contentHash,
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(entries[2].copiedAt.timeSpec(), Qt::UTC);
}

TEST_F(ClipboardEntryStoreTest, ADroppedDuplicateLeavesNoOrphanedFiles) {
    const QString image = writeFile("clipboard_blobs/one.png");
    const QString thumb = writeFile("clipboard_thumbs/one.png");
    capture({{"type", "file"}, {"filePath", "/tmp/report.pdf"}, {"thumbnailPath", thumb}});
    // The host made a fresh thumbnail for the same file copied again: it is not kept.
    const QString secondThumb = writeFile("clipboard_thumbs/two.png");
    capture({{"type", "file"}, {"filePath", "/tmp/report.pdf"}, {"thumbnailPath", secondThumb}});
    EXPECT_EQ(controller().entries().size(), 1);
    EXPECT_TRUE(QFile::exists(thumb));
    EXPECT_FALSE(QFile::exists(secondThumb));
    // Two captures of one picture are two entries: each blob is its own file.
    capture({{"type", "image"}, {"imageBlobPath", image}});
    capture({{"type", "image"}, {"imageBlobPath", writeFile("clipboard_blobs/two.png")}});
    EXPECT_EQ(controller().entries().size(), 3);
    EXPECT_TRUE(QFile::exists(image));
}

TEST_F(ClipboardEntryStoreTest, TheHistoryKeepsTwoHundredEntriesAndThirtyDays) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QString icon = writeFile("clipboard_icons/editor.png");
    const QString oldImage = writeFile("clipboard_blobs/old.png");
    const QString oldThumb = writeFile("clipboard_thumbs/old.png");
    capture({{"type", "image"}, {"imageBlobPath", oldImage}, {"thumbnailPath", oldThumb},
             {"sourceAppIconPath", icon}, {"copiedAtEpochMs", now - 2 * kDayMs}});
    for (int i = 0; i < 199; ++i)
        capture({{"type", "text"}, {"text", QString::number(i)}, {"copiedAtEpochMs", now - kDayMs + i}});
    EXPECT_EQ(controller().entries().size(), 200);
    captureText("the 201st");
    ASSERT_EQ(controller().entries().size(), 200);
    EXPECT_EQ(controller().entries().last().text, "0");
    EXPECT_FALSE(QFile::exists(oldImage));
    EXPECT_FALSE(QFile::exists(oldThumb));
    EXPECT_TRUE(QFile::exists(icon));
}

TEST_F(ClipboardEntryStoreTest, EntriesOlderThanThirtyDaysGoWithTheNextCapture) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    capture({{"type", "text"}, {"text", "too old"}, {"copiedAtEpochMs", now - 30 * kDayMs - 60'000}});
    capture({{"type", "text"}, {"text", "recent"}, {"copiedAtEpochMs", now - 29 * kDayMs}});
    EXPECT_EQ(texts(), (QStringList{"recent"}));
}

TEST_F(ClipboardEntryStoreTest, DeletingAMissingIdDoesNothing) {
    captureText("kept");
    settle(engine->services().find<DeleteClipboardEntry>().call(987654));
    EXPECT_EQ(texts(), (QStringList{"kept"}));
}

TEST(FilterClipboardEntriesTest, MatchesTextOrApplicationNameIgnoringCaseAndBlanks) {
    const auto entry = [](std::optional<QString> text, const QString& app) {
        ClipboardEntry e;
        e.text = std::move(text);
        e.sourceAppName = app;
        return e;
    };
    const ClipboardEntry note = entry("Grocery list", "Notes");
    const ClipboardEntry shot = entry(std::nullopt, "Screenshot Tool");
    const ClipboardEntry mail = entry("see notes", "Mail");
    const QList<ClipboardEntry> all{note, shot, mail};
    FilterClipboardEntries filter;
    EXPECT_EQ(filter.call(all, "  NOTES "), (QList<ClipboardEntry>{note, mail}));
    EXPECT_EQ(filter.call(all, "screenshot"), (QList<ClipboardEntry>{shot}));
    EXPECT_EQ(filter.call(all, "   "), all);
}
