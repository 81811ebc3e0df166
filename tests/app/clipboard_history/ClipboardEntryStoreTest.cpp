/*
 * Checks the clipboard history's storage rules end to end: which captures are dropped as repeats,
 * how entries are ordered, and what kind and hash a capture gets. It also covers which files go
 * with a dropped or pruned entry, the count, age and byte bounds, overlapping captures, the
 * preview cut of long text, the sweeps of unnamed files, and the search filter. Most tests send
 * captures through the fixture's host channel and read the controller's list back, newest first. A
 * few call the repository or CaptureClipboardEntry directly to reach states a host capture does
 * not produce.
 */
#include "ClipboardHistoryFixture.h"

#include "app/features/clipboard_history/data/ClipboardBlobStorage.h"
#include "app/features/clipboard_history/data/ClipboardEntryDao.h"
#include "app/features/clipboard_history/data/ClipboardHistoryRepositoryImpl.h"
#include "app/features/clipboard_history/domain/CaptureClipboardEntry.h"
#include "app/features/clipboard_history/domain/ContentHasher.h"
#include "app/features/clipboard_history/domain/DeleteClipboardEntry.h"
#include "app/features/clipboard_history/domain/FilterClipboardEntries.h"
#include "app/features/clipboard_history/domain/UrlDetector.h"

#include <QThreadPool>

using namespace zorvik;
using namespace zorvik::test;

namespace {

// One day in milliseconds, 24 × 3600 × 1000 = 86 400 000, used to place copies relative to the
// thirty-day retention.
constexpr qint64 kDayMs = 24LL * 3600 * 1000;

class ClipboardEntryStoreTest : public ClipboardHistoryFixture {
protected:
    // Resolves the repository from the engine's service registry, so tests read and write the same
    // store the controller lists.
    ClipboardHistoryRepository& repository() {
        return engine->services().find<ClipboardHistoryRepository>();
    }

    // Uses EXPECT_TRUE because an ASSERT cannot return from a function that yields a value; a
    // timeout is recorded as a failure and result() is still read.
    template <typename T> T awaited(QFuture<T> future) {
        EXPECT_TRUE(waitFor(future));
        return future.result();
    }
};

} // namespace

// Repeats are checked only against the newest entry: the second "A" is dropped, but after "B"
// another "A" is stored, giving A, B, A newest first.
TEST_F(ClipboardEntryStoreTest, OnlyARepeatOfTheNewestEntryIsDropped) {
    captureText("A");
    captureText("A");
    EXPECT_EQ(texts(), (QStringList{"A"}));
    captureText("B");
    captureText("A");
    EXPECT_EQ(texts(), (QStringList{"A", "B", "A"}));
}

TEST_F(ClipboardEntryStoreTest, CopiesWithinOneSecondKeepTheirOrder) {
    // Truncated to a whole second so all three copies fall inside it, at +100, +600 and +900 ms.
    const qint64 second = QDateTime::currentSecsSinceEpoch() * 1000;
    capture({{"type", "text"}, {"text", "first"}, {"copiedAtEpochMs", second + 100}});
    capture({{"type", "text"}, {"text", "second"}, {"copiedAtEpochMs", second + 600}});
    capture({{"type", "text"}, {"text", "second"}, {"copiedAtEpochMs", second + 900}});
    // Only the millisecond order puts "second" ahead of "first"; the +900 copy repeats the newest
    // entry and is dropped.
    EXPECT_EQ(texts(), (QStringList{"second", "first"}));
}

// The first capture becomes a URL, while the second, starting with a space, stays text; the two
// null-text captures leave one entry.
TEST_F(ClipboardEntryStoreTest, KindAndHashFollowTheCapture) {
    captureText("https://a.b/c");
    capture({{"type", "text"}, {"text", " https://a.b"}});
    capture({{"type", "text"}});
    capture({{"type", "text"}}); // a null text hashes "" and repeats the newest
    const auto& entries = controller().list().entries();
    // Three, not four: entries[0] is the null text, [1] the spaced link and [2] the plain link.
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[2].kind, ClipboardEntryKind::url);
    EXPECT_EQ(entries[1].kind, ClipboardEntryKind::text);
    EXPECT_EQ(entries[0].contentHash,
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // Timestamps come back from storage in UTC.
    EXPECT_EQ(entries[2].copiedAt.timeSpec(), Qt::UTC);
}

TEST_F(ClipboardEntryStoreTest, ADroppedDuplicateLeavesNoOrphanedFiles) {
    const QString image = writeFile("clipboard_blobs/one.png");
    const QString thumb = writeFile("clipboard_thumbs/one.png");
    capture({{"type", "file"}, {"filePath", "/tmp/report.pdf"}, {"thumbnailPath", thumb}});
    // The host made a fresh thumbnail for the same file copied again: it is not kept.
    const QString secondThumb = writeFile("clipboard_thumbs/two.png");
    capture({{"type", "file"}, {"filePath", "/tmp/report.pdf"}, {"thumbnailPath", secondThumb}});
    EXPECT_EQ(controller().list().entries().size(), 1);
    EXPECT_TRUE(QFile::exists(thumb));
    // The second file capture repeated the newest entry and was dropped, so its fresh thumbnail
    // was deleted while the stored entry's thumbnail stays.
    EXPECT_FALSE(QFile::exists(secondThumb));
    // Two captures of one picture are two entries: each blob is its own file.
    capture({{"type", "image"}, {"imageBlobPath", image}});
    capture({{"type", "image"}, {"imageBlobPath", writeFile("clipboard_blobs/two.png")}});
    // One file entry plus two images makes three: the second image is not taken as a repeat of the
    // first, and the first blob outlives it.
    EXPECT_EQ(controller().list().entries().size(), 3);
    EXPECT_TRUE(QFile::exists(image));
}

TEST_F(ClipboardEntryStoreTest, TheHistoryKeepsTwoHundredEntriesAndThirtyDays) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QString icon = writeFile("clipboard_icons/editor.png");
    const QString oldImage = writeFile("clipboard_blobs/old.png");
    const QString oldThumb = writeFile("clipboard_thumbs/old.png");
    // An image aged two days, with blob, thumbnail and source app icon, becomes the oldest of the
    // entries.
    capture({{"type", "image"},
             {"imageBlobPath", oldImage},
             {"thumbnailPath", oldThumb},
             {"sourceAppIconPath", icon},
             {"copiedAtEpochMs", now - 2 * kDayMs}});
    // 199 texts, each one day old and one millisecond apart, so "0" is the oldest text and the
    // total reaches exactly 200.
    for (int i = 0; i < 199; ++i)
        capture({{"type", "text"},
                 {"text", QString::number(i)},
                 {"copiedAtEpochMs", now - kDayMs + i}});
    EXPECT_EQ(controller().list().entries().size(), 200);
    // The 201st capture goes over the bound and evicts the oldest entry, the two-day-old image.
    captureText("the 201st");
    ASSERT_EQ(controller().list().entries().size(), 200);
    // With the image gone, the last and oldest entry is the text "0".
    EXPECT_EQ(controller().list().entries().last().text, "0");
    EXPECT_FALSE(QFile::exists(oldImage));
    EXPECT_FALSE(QFile::exists(oldThumb));
    // The evicted entry's blob and thumbnail are deleted, while the source app icon file is left
    // in place.
    EXPECT_TRUE(QFile::exists(icon));
}

TEST_F(ClipboardEntryStoreTest, EntriesOlderThanThirtyDaysGoWithTheNextCapture) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Stored without a capture of their own, so only the next capture can prune them.
    for (const auto& [text, ageMs] :
         {std::pair{"too old", 30 * kDayMs + 60'000}, std::pair{"29 days", 29 * kDayMs}}) {
        ClipboardEntry entry;
        entry.text = QString::fromLatin1(text);
        entry.sourceAppName = "Editor";
        // The text doubles as the hash, giving the two rows distinct hashes.
        entry.contentHash = text;
        entry.copiedAt = QDateTime::fromMSecsSinceEpoch(now - ageMs, Qt::UTC);
        // Saved directly, so no capture and no retention pass runs here.
        settle(repository().save(entry));
    }
    // Reloading the list for the panel still shows both rows: showing the panel does not prune.
    settle(controller().onPanelShown());
    EXPECT_EQ(texts(), (QStringList{"29 days", "too old"}));
    captureText("recent");
    // This capture stores "recent" and drops the row that is past thirty days.
    EXPECT_EQ(texts(), (QStringList{"recent", "29 days"}));
}

TEST_F(ClipboardEntryStoreTest, TwoCapturesAtOnceStoreARepeatOnce) {
    auto& capture = engine->services().find<CaptureClipboardEntry>();
    RawClipboardEvent event;
    event.entry.text = "twice";
    event.entry.copiedAt = QDateTime::fromMSecsSinceEpoch(nextCopyMs++, Qt::UTC);
    // Both calls start before either finishes, with the same text and distinct timestamps, so the
    // repeat check is tested for overlapping captures.
    const QFuture<void> first = capture.call(event);
    event.entry.copiedAt = QDateTime::fromMSecsSinceEpoch(nextCopyMs++, Qt::UTC);
    const QFuture<void> second = capture.call(event);
    settle(first);
    settle(second);
    // Read from the repository rather than the controller's list, so the count is what was stored.
    EXPECT_EQ(awaited(repository().list()).size(), 1);
}

TEST_F(ClipboardEntryStoreTest, TheListCarriesAPreviewAndAPasteTheWholeText) {
    // 1500 'a' then 3000 'b': 4500 characters, each one byte in UTF-8.
    const QString longText = QString(1500, 'a') + QString(3000, 'b');
    captureText(longText);
    ASSERT_EQ(controller().list().entries().size(), 1);
    // The listed entry carries only the first 2000 characters, 1500 'a' and 500 'b', while
    // byteSize still reports the full 4500.
    EXPECT_EQ(controller().list().entries()[0].text, longText.left(2000));
    EXPECT_EQ(controller().list().entries()[0].byteSize, 4500);
    settle(controller().activateSubAction(ClipboardSubAction::paste));
    const auto write = std::find_if(hostCalls.begin(), hostCalls.end(), [](const MethodCall& c) {
        return c.method == "clipboardSetPasteboard";
    });
    ASSERT_NE(write, hostCalls.end());
    // The pasteboard receives the whole text, not the listed preview, so paste has to read the
    // full entry.
    EXPECT_EQ(write->arguments.toMap().value("text"), longText);
}

TEST_F(ClipboardEntryStoreTest, RetentionBoundsTheBytesKeptOldestFirst) {
    // A repository with its own bounds over the engine's database. Traced below, the last argument
    // acts as the byte limit: 60 + 30 = 90 is kept, and adding 20 makes 110, which evicts the
    // oldest counted entry.
    ClipboardHistoryRepositoryImpl small(
        std::make_shared<ClipboardEntryDao>(engine->services().findShared<AppDatabase>()),
        std::make_shared<ClipboardBlobStorage>(), std::chrono::days(30),
        [] { return QtFuture::makeReadyFuture(qint64(200)); }, 100);
    // The no-op deleter lets CaptureClipboardEntry share the stack-owned repository without
    // deleting it; small is declared first, so it outlives capture.
    CaptureClipboardEntry capture(std::shared_ptr<ClipboardHistoryRepository>(&small, [](auto*) {}),
                                  std::make_shared<ContentHasher>(),
                                  std::make_shared<UrlDetector>());
    const QString image = writeFile("clipboard_blobs/big.png");
    // Each built event takes the next copy timestamp, so later events are newer.
    const auto event = [this](ClipboardEntryKind kind, std::optional<QString> text,
                              std::optional<qint64> bytes) {
        RawClipboardEvent e;
        e.entry.kind = kind;
        e.entry.text = std::move(text);
        e.entry.byteSize = bytes;
        e.entry.copiedAt = QDateTime::fromMSecsSinceEpoch(nextCopyMs++, Qt::UTC);
        return e;
    };
    using Kind = ClipboardEntryKind;
    RawClipboardEvent picture = event(Kind::image, std::nullopt, 60);
    picture.entry.imageBlobPath = image;
    settle(capture.call(picture));
    // A million bytes, yet the image survives below: a file entry's size is not counted against
    // the limit.
    settle(capture.call(event(Kind::file, "huge.iso", 1'000'000))); // the user's file is not ours
    // No byte size is given; the trace only adds up if these 30 characters are counted by their
    // text.
    settle(capture.call(event(Kind::text, QString(30, 'x'), std::nullopt)));
    EXPECT_EQ(awaited(small.list()).size(), 3);
    EXPECT_TRUE(QFile::exists(image));
    // The total now passes the limit, so the oldest counted entry, the 60-byte image, goes along
    // with its blob, while the file entry stays.
    settle(capture.call(event(Kind::text, QString(20, 'y'), std::nullopt)));
    QStringList kinds;
    for (const ClipboardEntry& e : awaited(small.list()))
        kinds << clipboardEntryKindName(e.kind);
    // Newest first: the two texts, then the file that was captured after the image.
    EXPECT_EQ(kinds, (QStringList{"text", "text", "file"}));
    EXPECT_FALSE(QFile::exists(image));
}

TEST_F(ClipboardEntryStoreTest, FilesNoEntryNamesGoOnceAMinuteOld) {
    const QString named = writeFile("clipboard_blobs/named.png");
    capture({{"type", "image"}, {"imageBlobPath", named}});
    // The start-up sweep listed the rows before this one existed: once the file is made old
    // below, only its having finished keeps it from taking the file.
    QThreadPool::globalInstance()->waitForDone();
    // Sixty-one seconds back, just past the minute after which unnamed files are swept.
    const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-61);
    const auto age = [](const QString& path, const QDateTime& time) {
        QFile file(path);
        // setFileTime works on an open file, hence opening it for reading and writing first.
        file.open(QIODevice::ReadWrite);
        file.setFileTime(time, QFileDevice::FileModificationTime);
    };
    age(named, old);
    // An aged unnamed blob and thumbnail, a new unnamed thumbnail and an aged icon that no entry
    // names.
    const QString orphan = writeFile("clipboard_blobs/orphan.png");
    const QString orphanThumb = writeFile("clipboard_thumbs/orphan_thumb.png");
    const QString fresh = writeFile("clipboard_thumbs/fresh_thumb.png");
    const QString icon = writeFile("clipboard_icons/editor.png");
    for (const QString& path : {orphan, orphanThumb, icon})
        age(path, old);
    // This capture runs the retention pass that sweeps the directories.
    captureText("a retention run");
    // The named blob stays despite its age, the aged orphans go, the new thumbnail stays for being
    // under a minute old, and the aged icon stays because icons are outside this sweep.
    EXPECT_TRUE(QFile::exists(named));
    EXPECT_FALSE(QFile::exists(orphan));
    EXPECT_FALSE(QFile::exists(orphanThumb));
    EXPECT_TRUE(QFile::exists(fresh));
    EXPECT_TRUE(QFile::exists(icon));
}

TEST_F(ClipboardEntryStoreTest, StartingTheFeatureSweepsWhatACrashLeftHoweverRecent) {
    // Left by a run killed a moment ago, between writing the files and storing their row.
    const QString orphan = writeFile("clipboard_blobs/crash.png");
    const QString orphanThumb = writeFile("clipboard_thumbs/crash_thumb.png");
    for (const QString& path : {orphan, orphanThumb}) {
        QFile file(path);
        file.open(QIODevice::ReadWrite);
        // Two seconds old, far below the minute the regular sweep waits for.
        file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-2),
                         QFileDevice::FileModificationTime);
    }
    // Destroys the engine and builds a new one over the same directories and database file, as a
    // restart would.
    TearDown();
    SetUp();
    // The start-up sweep runs in the background, so the test polls until both files are gone.
    EXPECT_TRUE(waitUntil([&] { return !QFile::exists(orphan) && !QFile::exists(orphanThumb); }));
}

TEST_F(ClipboardEntryStoreTest, DeletingAMissingIdDoesNothing) {
    captureText("kept");
    // An id that names no row: the call still settles, and the list is unchanged.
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
    // The query is trimmed and case-folded: "notes" matches note by its app name and mail by its
    // text, in their original order.
    EXPECT_EQ(filter.call(all, "  NOTES "), (QList<ClipboardEntry>{note, mail}));
    // An entry with no text is still found by its application name.
    EXPECT_EQ(filter.call(all, "screenshot"), (QList<ClipboardEntry>{shot}));
    // A blank query filters nothing and returns every entry.
    EXPECT_EQ(filter.call(all, "   "), all);
}
