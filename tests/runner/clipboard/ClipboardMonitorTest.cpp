/*
 * Tests the clipboard monitor against a fake pasteboard and a fake frontmost application, driven
 * through a rig whose tick() makes the monitor poll and whose events() collects the maps it emits.
 * Each test sets pasteboard content, ticks, waits for the rig's count of finished captures, then
 * checks the event's keys and the files left in the blob, thumbnail and icon folders. Helpers
 * encode in-memory images and turn local paths into uri-list lines. CopiedFiles builds real files
 * of several kinds on disk so that file copies resolve. Several tests hold the capture inside
 * onTypesRead with semaphores, to place a copy before, during or after a running capture.
 */
#include "runner/clipboard/ClipboardMonitor.h"

#include "platform/fake/FakeFrontmostApplication.h"
#include "platform/fake/FakePasteboard.h"
#include "support/ClipboardMonitorRig.h"
#include "support/FullDisk.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <functional>

using namespace zorvik;
using test::ClipboardMonitorRig;
using namespace std::chrono_literals;

namespace {

using Content = FakePasteboard::Content;

// Gives the bytes a pasteboard would offer for the image under a MIME type, by saving through a
// QBuffer over an in-memory array in the named format.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A solid RGB32 image, so tests can compare dimensions after encoding, re-encoding and scaling.
QImage picture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

// Decodes the file and returns its size. When format is passed, it receives the format the reader
// detected, so a test can check the real encoding of a blob rather than its file name.
QSize imageSize(const QString& path, QByteArray* format = nullptr) {
    QImageReader reader(path);
    if (format)
        *format = reader.format();
    return reader.read().size();
}

QByteArray uriList(const QString& path) {
    return QUrl::fromLocalFile(path).toEncoded() + "\r\n";
}

// Files a file manager could have copied.
struct CopiedFiles {
    // The member initializers run before this body, so root already exists and every path is set.
    // Because of this, root must stay declared above the paths. The text file is exactly 12 bytes
    // ("plain notes\n"), which is the byteSize a later test expects. The folder stays empty, and
    // the link points at the 300×150 PNG.
    CopiedFiles() {
        picture(300, 150).save(image, "PNG");
        QFile file(textFile);
        file.open(QIODevice::WriteOnly);
        file.write("plain notes\n");
        file.close();
        QDir().mkpath(folder);
        ::mkfifo(QFile::encodeName(fifo).constData(), 0600);
        QFile::link(image, link);
    }

    // Removed along with everything in it when the fixture is destroyed, so every test gets a
    // fresh tree.
    QTemporaryDir root;
    const QString image = root.filePath("shot.png");
    const QString textFile = root.filePath("notes.txt");
    const QString folder = root.filePath("Projects");
    const QString fifo = root.filePath("pipe");
    const QString link = root.filePath("link.png"); // to the image
};

// Each test gets its own fake pasteboard, fake frontmost application, rig and copied files. The
// rig is declared after the two fakes, so it is built after them and destroyed before them.
class ClipboardMonitorTest : public ::testing::Test {
protected:
    // One tick after the content changes is what lets the monitor's poll see the new change.
    void copy(const Content& content) {
        pasteboard.setContent(content);
        rig.tick();
    }

    // The one event of a copy; empty when the copy gave none.
    QVariantMap captureOf(const Content& content, int timeoutMs = 5000) {
        // Counting events first keeps events from earlier copies out of the result. Waiting on
        // finished + 1, rather than on the event count, also ends for copies that are refused and
        // never add an event.
        const qsizetype before = rig.events().size();
        copy(content);
        EXPECT_TRUE(rig.waitForCaptures(rig.finished + 1, timeoutMs));
        const QList<QVariantMap> events = rig.events().mid(before);
        // A single copy giving two events fails here. value(0) turns no event into an empty map,
        // which is how callers detect a refused copy.
        EXPECT_LE(events.size(), 1);
        return events.value(0);
    }

    // The files a capture may write, gathered from all three output folders, so a test can prove
    // that refused content wrote none.
    QStringList capturedFiles() const {
        return rig.files("clipboard_blobs") + rig.files("clipboard_thumbs") +
               rig.files("clipboard_icons");
    }

    FakePasteboard pasteboard;
    FakeFrontmostApplication frontmost;
    ClipboardMonitorRig rig{pasteboard, frontmost};
    CopiedFiles copied;
};

} // namespace

// Checks how each kind of content is classified. A uri list naming a local file wins over image
// data. Image data that does not decode falls back to the text. Only lowercase http(s) and ftp
// text counts as a url, while capitals, mailto and a bare host stay text. A web link in a uri list
// becomes a url, but a mailto one falls back to the text. HTML alone, empty text and no content
// give no event. A password-manager hint of "secret" drops the copy, while any other hint value
// does not.
TEST_F(ClipboardMonitorTest, DecidesTheKindOfEveryCopy) {
    const QByteArray png = encoded(picture(300, 150), "PNG");
    const QByteArray tiff = encoded(picture(300, 150), "TIFF");

    const struct Case {
        const char* name;
        Content content;
        QString type; // empty: no event
        QString text;
    } cases[] = {
        {"image file over image data",
         {{Pasteboard::kUriListType, uriList(copied.image)}, {Pasteboard::kPngType, png}},
         "file",
         "shot.png"},
        {"text file", {{Pasteboard::kUriListType, uriList(copied.textFile)}}, "file", "notes.txt"},
        {"folder", {{Pasteboard::kUriListType, uriList(copied.folder)}}, "file", "Projects"},
        {"fifo", {{Pasteboard::kUriListType, uriList(copied.fifo)}}, "file", "pipe"},
        {"png", {{Pasteboard::kPngType, png}, {Pasteboard::kTextType, "caption"}}, "image", ""},
        {"tiff only", {{Pasteboard::kTiffType, tiff}}, "image", ""},
        {"undecodable image falls to its text",
         {{Pasteboard::kPngType, "not a png"}, {Pasteboard::kTextType, "caption"}},
         "text",
         "caption"},
        {"https link", {{Pasteboard::kTextType, "https://x"}}, "url", "https://x"},
        {"ftp link", {{Pasteboard::kTextType, "ftp://host/f"}}, "url", "ftp://host/f"},
        {"scheme in capitals", {{Pasteboard::kTextType, "HTTPS://x"}}, "text", "HTTPS://x"},
        {"mail link", {{Pasteboard::kTextType, "mailto:a@b"}}, "text", "mailto:a@b"},
        {"bare host", {{Pasteboard::kTextType, "example.com"}}, "text", "example.com"},
        {"spaces", {{Pasteboard::kTextType, "   "}}, "text", "   "},
        {"web link in a uri list",
         {{Pasteboard::kUriListType, "https://example.com/a\r\n"},
          {Pasteboard::kTextType, "Example"}},
         "url",
         "https://example.com/a"},
        {"mail link in a uri list",
         {{Pasteboard::kUriListType, "mailto:a@b\r\n"}, {Pasteboard::kTextType, "write"}},
         "text",
         "write"},
        {"html only", {{Pasteboard::kHtmlType, "<b>bold</b>"}}, "", ""},
        {"empty text", {{Pasteboard::kTextType, ""}}, "", ""},
        {"nothing", {}, "", ""},
        {"password manager hint",
         {{Pasteboard::kPasswordManagerHintType, "secret"}, {Pasteboard::kTextType, "hunter2"}},
         "",
         ""},
        {"other hint",
         {{Pasteboard::kPasswordManagerHintType, "public"}, {Pasteboard::kTextType, "shared"}},
         "text",
         "shared"},
    };
    // captureOf waits for each case's capture to finish, so one case's event cannot be counted
    // under the next. SCOPED_TRACE labels any failure with the case name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariantMap event = captureOf(c.content);
        EXPECT_EQ(event.value("type").toString(), c.type);
        // The image cases set no expected text, so their text is not checked.
        if (!c.text.isEmpty()) {
            EXPECT_EQ(event.value("text").toString(), c.text);
        }
    }
}

// Each marker on its own must drop the whole copy, even though decodable PNG and text are present.
// The frontmost application is set with an icon, so the empty file list also proves that no icon
// was cached.
TEST_F(ClipboardMonitorTest, ConcealedOrTransientContentLeavesNoEventAndNoFile) {
    frontmost.set(FrontmostApplicationInfo{7, 70, "Vault", "org.example.Vault"}, picture(64, 64));
    const QByteArray png = encoded(picture(300, 150), "PNG");
    for (const char* marker : {Pasteboard::kConcealedType, Pasteboard::kTransientType,
                               Pasteboard::kPasswordManagerHintType}) {
        SCOPED_TRACE(marker);
        EXPECT_TRUE(captureOf({{marker, "secret"},
                               {Pasteboard::kPngType, png},
                               {Pasteboard::kTextType, "hunter2"}})
                        .isEmpty());
        // Checked inside the loop, so a file written for an earlier marker also fails the later
        // iterations.
        EXPECT_EQ(capturedFiles(), QStringList());
    }
}

// Covers each kind of path named in a uri list. Only the regular files report byteSize, and only
// the decodable image reports width, height and a thumbnail. The folder, the fifo, the symlink to
// the image and the device nodes report none of these, so even a link to a valid image gets no
// size or pixels.
TEST_F(ClipboardMonitorTest, AFileReportsItsSizePixelsAndThumbnail) {
    const struct Case {
        QString path;
        std::optional<qint64> byteSize;
        bool image;
    } cases[] = {
        {copied.image, QFileInfo(copied.image).size(), true},
        {copied.textFile, 12, false},
        {copied.folder, std::nullopt, false},
        {copied.fifo, std::nullopt, false},
        {copied.link, std::nullopt, false},
        {"/dev/zero", std::nullopt, false},
        {"/dev/tty", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QVariantMap event = captureOf({{Pasteboard::kUriListType, uriList(c.path)}});
        EXPECT_EQ(event.value("filePath"), c.path);
        EXPECT_EQ(event.contains("byteSize"), c.byteSize.has_value());
        if (c.byteSize) {
            EXPECT_EQ(event.value("byteSize").toLongLong(), *c.byteSize);
        }
        EXPECT_EQ(event.contains("width"), c.image);
        EXPECT_EQ(event.contains("height"), c.image);
        EXPECT_EQ(event.contains("thumbnailPath"), c.image);
        if (c.image) {
            EXPECT_EQ(QSize(event.value("width").toInt(), event.value("height").toInt()),
                      QSize(300, 150));
            // The longer side, 300, is bounded to 240 and the shorter scales with it: 150 × 240 /
            // 300 = 120.
            EXPECT_EQ(imageSize(event.value("thumbnailPath").toString()), QSize(240, 120));
        }
    }
}

// TIFF data is stored as a PNG blob of the same 960×480 size. byteSize is the size of the blob on
// disk, not of the offered TIFF.
TEST_F(ClipboardMonitorTest, AnImageBecomesAPngBlobWithAThumbnailOfTheSameUuid) {
    const QVariantMap event =
        captureOf({{Pasteboard::kTiffType, encoded(picture(960, 480), "TIFF")}});
    const QString blob = event.value("imageBlobPath").toString();
    const QString thumb = event.value("thumbnailPath").toString();
    QByteArray format;
    EXPECT_EQ(imageSize(blob, &format), QSize(960, 480));
    EXPECT_EQ(format, "png");
    EXPECT_EQ(event.value("byteSize").toLongLong(), QFileInfo(blob).size());
    EXPECT_EQ(QSize(event.value("width").toInt(), event.value("height").toInt()), QSize(960, 480));
    EXPECT_EQ(imageSize(thumb), QSize(240, 120));

    // Anchored only at the start and only uppercase hex, so the name is checked to begin with the
    // UUID.
    const QRegularExpression uuid("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
    const QString name = QFileInfo(blob).fileName();
    EXPECT_TRUE(uuid.match(name).hasMatch()) << name.toStdString();
    EXPECT_EQ(QFileInfo(blob).dir(), QDir(rig.folder("clipboard_blobs")));
    // chopped(4) removes ".png", so a blob "X.png" pairs with the thumbnail "X_thumb.png".
    EXPECT_EQ(QFileInfo(thumb).fileName(), name.chopped(4) + "_thumb.png");
}

TEST_F(ClipboardMonitorTest, AnImageWhoseBlobCannotBeWrittenFallsThroughToItsText) {
    // A file where the folder was makes every blob write fail.
    QDir(rig.folder("clipboard_blobs")).removeRecursively();
    QFile blocker(rig.folder("clipboard_blobs"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const QVariantMap event = captureOf({{Pasteboard::kPngType, encoded(picture(300, 150), "PNG")},
                                         {Pasteboard::kTextType, "caption"}});
    // Besides falling back to the text, the capture writes no thumbnail when its blob cannot be
    // written.
    EXPECT_EQ(event.value("type"), "text");
    EXPECT_EQ(event.value("text"), "caption");
    EXPECT_FALSE(event.contains("imageBlobPath"));
    EXPECT_EQ(rig.files("clipboard_thumbs"), QStringList());
}

TEST_F(ClipboardMonitorTest, AnImageOnAFullDiskLeavesNoFileAndFallsThroughToItsText) {
    QVariantMap event;
    {
        // The block limits the FullDisk object's lifetime to the capture, so the assertions below
        // run after it is gone.
        const test::FullDisk full;
        event = captureOf({{Pasteboard::kPngType, encoded(picture(30, 20), "PNG")},
                           {Pasteboard::kTextType, "caption"}});
    }
    EXPECT_EQ(event.value("type"), "text");
    EXPECT_EQ(rig.files("clipboard_blobs") + rig.files("clipboard_thumbs"), QStringList());
}

TEST_F(ClipboardMonitorTest, AnImageOverTheDecoderLimitFallsThroughWhateverQtsOwnLimit) {
    // A 1-bit PNG of 16000 × 16000 pixels: 31 kB of data, a gigabyte once scaled at 32 bits.
    QImage huge(16000, 16000, QImage::Format_Mono);
    // A uniform 1-bit image compresses to a small PNG, so only decoding, not encoding or offering,
    // is large.
    huge.fill(0);
    const QByteArray png = encoded(huge, "PNG");
    // Qt's allocation limit is saved and then set to 0, which removes Qt's own cap, so the
    // fallback to text must come from the monitor's own limit. captureOf uses EXPECT, not ASSERT,
    // so the restore below always runs.
    const int qtLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(0); // the process-wide limit is anyone's to change
    const QVariantMap event =
        captureOf({{Pasteboard::kPngType, png}, {Pasteboard::kTextType, "caption"}});
    QImageReader::setAllocationLimit(qtLimit);
    EXPECT_EQ(event.value("type"), "text");
    EXPECT_EQ(rig.files("clipboard_blobs"), QStringList());
}

// The icon is cached at its own size under clipboard_icons as <bundle id>.png. copiedAtEpochMs
// must fall between the clock read before the copy and the one after it.
TEST_F(ClipboardMonitorTest, ReportsTheSourceApplicationAndCachesItsIconOnce) {
    frontmost.set(FrontmostApplicationInfo{7, 70, "Editor", "org.example.Editor"}, picture(32, 32));
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const QVariantMap first = captureOf({{Pasteboard::kTextType, "one"}});
    const QString icon = rig.folder("clipboard_icons") + "/org.example.Editor.png";
    EXPECT_EQ(first.value("sourceAppName"), "Editor");
    EXPECT_EQ(first.value("sourceAppBundleId"), "org.example.Editor");
    EXPECT_EQ(first.value("sourceAppIconPath"), icon);
    EXPECT_EQ(imageSize(icon), QSize(32, 32));
    EXPECT_GE(first.value("copiedAtEpochMs").toLongLong(), before);
    EXPECT_LE(first.value("copiedAtEpochMs").toLongLong(), QDateTime::currentMSecsSinceEpoch());

    // A changed icon is not fetched again: the cached file stays.
    frontmost.set(FrontmostApplicationInfo{7, 70, "Editor", "org.example.Editor"}, picture(64, 64));
    EXPECT_EQ(captureOf({{Pasteboard::kTextType, "two"}}).value("sourceAppIconPath"), icon);
    EXPECT_EQ(imageSize(icon), QSize(32, 32));
    // A single icon read across both copies shows that the cache is checked before the application
    // is asked for its icon.
    EXPECT_EQ(frontmost.iconReads(), 1);
}

// With no frontmost application, both name and id are empty. An application without an id keeps
// its name. The remote-clipboard type replaces the frontmost application with a fixed name and id.
// None of these cases gets an icon path, even though the last one's frontmost application has an
// id and an icon.
TEST_F(ClipboardMonitorTest, SourcesWithoutIdOrFromAnotherDevice) {
    const struct Case {
        const char* name;
        std::optional<FrontmostApplicationInfo> app;
        Content content;
        QString expectedName, expectedId;
    } cases[] = {
        {"no frontmost application", std::nullopt, {{Pasteboard::kTextType, "a"}}, "", ""},
        {"application without id",
         FrontmostApplicationInfo{7, 70, "Tool", ""},
         {{Pasteboard::kTextType, "a"}},
         "Tool",
         ""},
        {"another device",
         FrontmostApplicationInfo{7, 70, "Editor", "org.example.Editor"},
         {{ClipboardCapture::kRemoteClipboardType, ""}, {Pasteboard::kTextType, "a"}},
         "Universal Clipboard",
         "com.apple.universalclipboard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Passing nullopt clears the frontmost application, for the first case.
        frontmost.set(c.app, picture(32, 32));
        const QVariantMap event = captureOf(c.content);
        EXPECT_EQ(event.value("sourceAppName"), c.expectedName);
        EXPECT_EQ(event.value("sourceAppBundleId"), c.expectedId);
        EXPECT_FALSE(event.contains("sourceAppIconPath"));
    }
    // Checked once after the loop: no case may have cached an icon.
    EXPECT_EQ(rig.files("clipboard_icons"), QStringList());
}

// iconFileName turns an id into a file name. '/', '\\', space, é and the newline each become '_'.
// A leading '.' gets a '_' prefix, and ".png" is appended. For example, "../../evil" becomes
// ".._.._evil", then "_.._.._evil.png". Each name must also land as a real file inside
// clipboard_icons.
TEST_F(ClipboardMonitorTest, IconNamesFromWindowPropertiesStayInTheIconsFolder) {
    const struct Case {
        QString id;
        QString file;
    } cases[] = {
        {"org.example.Editor", "org.example.Editor.png"},
        {"../../evil", "_.._.._evil.png"},
        {"a/b\\c d", "a_b_c_d.png"},
        {"..", "_...png"},
        {".hidden", "_.hidden.png"},
        {QString::fromUtf8("caf\xc3\xa9\n"), "caf__.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(ClipboardCapture::iconFileName(c.id), c.file);
        frontmost.set(FrontmostApplicationInfo{7, 70, "App", c.id}, picture(16, 16));
        const QFileInfo icon(
            captureOf({{Pasteboard::kTextType, "x"}}).value("sourceAppIconPath").toString());
        EXPECT_EQ(icon.dir(), QDir(rig.folder("clipboard_icons")));
        EXPECT_TRUE(icon.isFile());
    }
    // "x" becomes "x.png", 5 characters. 300 characters give 204, so the name is cut to 200 before
    // ".png". An empty id gives an empty name, not ".png".
    EXPECT_EQ(ClipboardCapture::iconFileName("x").size(), 5);
    EXPECT_EQ(ClipboardCapture::iconFileName(QString(300, 'a')).size(), 204);
    EXPECT_EQ(ClipboardCapture::iconFileName(""), "");
    // The traversal id must not have escaped into the rig's root.
    EXPECT_FALSE(QFile::exists(rig.directories.root.filePath("evil.png")));
}

// A pasteboard that does not announce changes makes the monitor ask the clock for one 400 ms delay
// when it is built. An announcing one asks for no delay, since the announcements drive it.
TEST_F(ClipboardMonitorTest, PollsEveryFourTenthsOfASecondOnlyWhenChangesAreNotAnnounced) {
    EXPECT_EQ(rig.clock.requestedDelays(), std::vector{400ms});

    FakePasteboard announcing;
    announcing.announces = true;
    ClipboardMonitorRig watcher(announcing, frontmost);
    EXPECT_TRUE(watcher.clock.requestedDelays().empty());
}

// An announced copy is captured without the clock advancing. A burst of announcements is folded
// into one capture, which reads the last state. In the burst, "first" is captured but never
// reported, because newer content arrived before its event.
TEST_F(ClipboardMonitorTest, AnAnnouncedCopyIsTakenAtOnceAndABurstOnceWithItsLastState) {
    FakePasteboard announcing;
    announcing.announces = true;
    ClipboardMonitorRig watcher(announcing, frontmost);
    const auto texts = [&] {
        QStringList all;
        for (const QVariantMap& event : watcher.events())
            all << event.value("text").toString();
        return all;
    };

    // Alone: reported with no time passing.
    announcing.setContent({{Pasteboard::kTextType, "alone"}});
    ASSERT_TRUE(watcher.drain());
    EXPECT_EQ(texts(), QStringList{"alone"});
    EXPECT_TRUE(watcher.settleBurst());
    ASSERT_TRUE(watcher.drain());
    // The settled burst found no new change, so only the one capture finished.
    EXPECT_EQ(watcher.finished, 1); // nothing came after it: no second look

    // A burst whose first capture is done, but not yet reported, when the rest comes.
    announcing.setContent({{Pasteboard::kTextType, "first"}});
    QSemaphore firstDone;
    // Tasks posted to the capture worker run after the capture already queued for "first", so
    // taking this permit means that capture has run.
    watcher.monitor.captureWorker().post([&] { firstDone.release(); });
    ASSERT_TRUE(firstDone.tryAcquire(1, 5000));
    announcing.setContent({{Pasteboard::kTextType, "second"}});
    announcing.setContent({{Pasteboard::kTextType, "third"}});
    // Each of the two later announcements asks for a 20 ms burst delay.
    EXPECT_EQ(watcher.clock.requestedDelays(), std::vector({20ms, 20ms}));
    ASSERT_TRUE(watcher.settleBurst());
    EXPECT_FALSE(watcher.settleBurst()); // the burst was one
    ASSERT_TRUE(watcher.drain());
    EXPECT_EQ(texts(), QStringList({"alone", "third"}));

    // Once the burst has settled, a new announced copy is again taken at once.
    announcing.setContent({{Pasteboard::kTextType, "later"}});
    ASSERT_TRUE(watcher.drain());
    EXPECT_EQ(texts(), QStringList({"alone", "third", "later"}));
}

// Runs twice: the next copy arrives either while the empty clipboard is still being read, or after
// that read ends. In both runs the next copy must be captured without settling the burst window.
TEST_F(ClipboardMonitorTest, ALookThatFindsNothingEndsItsBurstAndTheNextCopyIsTakenAtOnce) {
    // An owner that quits empties the clipboard just before the next copy comes.
    for (const bool whileLooking : {false, true}) {
        SCOPED_TRACE(whileLooking ? "the copy comes while the empty clipboard is looked at"
                                  : "the copy comes once the empty clipboard was looked at");
        FakePasteboard announcing;
        announcing.announces = true;
        ClipboardMonitorRig watcher(announcing, frontmost);
        QSemaphore looking, goOn;
        // onTypesRead runs on the capture thread while the test thread sets this flag.
        // exchange(false) makes only the first read block, and only in the whileLooking run.
        std::atomic<bool> holdFirstLook = whileLooking;
        announcing.onTypesRead = [&] {
            if (!holdFirstLook.exchange(false))
                return;
            looking.release();
            goOn.acquire();
        };

        announcing.setContent({});
        if (whileLooking)
            ASSERT_TRUE(looking.tryAcquire(1, 5000));
        else
            ASSERT_TRUE(watcher.waitForCaptures(1));
        announcing.setContent({{Pasteboard::kTextType, "next"}});
        // In the run where nothing waits on goOn, this only leaves an unused permit.
        goOn.release();

        // No time passes: the burst window is not waited for.
        ASSERT_TRUE(watcher.waitForCaptures(2));
        ASSERT_EQ(watcher.events().size(), 1);
        EXPECT_EQ(watcher.events().front().value("text"), "next");
        // The new copy opened a burst of its own, so a second announcement of it still folds.
        EXPECT_EQ(watcher.clock.pendingCount(), 1);
    }
}

TEST_F(ClipboardMonitorTest, ContentOverItsCapIsRefusedWithoutAnEvent) {
    // One byte over the text cap. Its chopped(1) copy sits exactly at the cap, which must still be
    // accepted.
    const QByteArray huge(ClipboardCapture::kMaxTextBytes + 1, 'x');
    const struct Case {
        const char* name;
        Content content;
        QString type; // empty: no event
    } cases[] = {
        {"text over 32 MB", {{Pasteboard::kTextType, huge}}, ""},
        {"text of 32 MB", {{Pasteboard::kTextType, huge.chopped(1)}}, "text"},
        {"uri list over its cap",
         {{Pasteboard::kUriListType, QByteArray(ClipboardCapture::kMaxUriListBytes + 1, '#')}},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A 30 s wait, because content at the cap takes longer to read and refuse.
        EXPECT_EQ(captureOf(c.content, 30000).value("type").toString(), c.type);
    }
}

// Bytes are decoded only in the format of the type they are offered under. BMP offered as PNG, and
// PNG offered as TIFF, fall back to the text. BMP offered as image/bmp decodes.
TEST_F(ClipboardMonitorTest, ImageDataIsDecodedOnlyAsTheFormatItIsOfferedAs) {
    const struct Case {
        const char* name;
        Content content;
        QString type;
    } cases[] = {
        {"bmp offered as png",
         {{Pasteboard::kPngType, encoded(picture(30, 20), "BMP")}, {Pasteboard::kTextType, "t"}},
         "text"},
        {"png offered as tiff",
         {{Pasteboard::kTiffType, encoded(picture(30, 20), "PNG")}, {Pasteboard::kTextType, "t"}},
         "text"},
        {"bmp offered as bmp", {{"image/bmp", encoded(picture(30, 20), "BMP")}}, "image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Blobs are counted before each case, so the growth can be measured per case: one for an
        // image, none otherwise.
        const qsizetype blobs = rig.files("clipboard_blobs").size();
        EXPECT_EQ(captureOf(c.content).value("type").toString(), c.type);
        // Data that does not decode leaves no blob behind.
        EXPECT_EQ(rig.files("clipboard_blobs").size() - blobs, c.type == "image" ? 1 : 0);
    }
}

TEST_F(ClipboardMonitorTest, ClipboardFilesAndFoldersArePrivateToTheUser) {
    // A 0755 blobs folder left in place, to check that ClipboardFolders::under makes an existing
    // folder private as well.
    QTemporaryDir older; // folders an earlier version left open to everyone
    QDir(older.path()).mkdir("clipboard_blobs");
    ::chmod(QFile::encodeName(older.filePath("clipboard_blobs")).constData(), 0755);
    const ClipboardFolders folders = ClipboardFolders::under(older.path());
    frontmost.set(FrontmostApplicationInfo{7, 70, "Editor", "org.example.Editor"}, picture(32, 32));
    const QVariantMap event =
        captureOf({{Pasteboard::kPngType, encoded(picture(300, 150), "PNG")}});
    const auto mode = [](const QString& path) {
        // If stat fails, the zeroed struct gives a mode of 0, which fails the expectations instead
        // of reading an uninitialized value.
        struct stat status {};
        ::stat(QFile::encodeName(path).constData(), &status);
        return status.st_mode & 0777;
    };
    // Every capture folder must be 0700, and each written blob, thumbnail and icon must be 0600.
    for (const char* folder : {"clipboard_blobs", "clipboard_thumbs", "clipboard_icons"}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(mode(rig.folder(folder)), 0700u);
    }
    EXPECT_EQ(mode(folders.blobs), 0700u);
    for (const char* key : {"imageBlobPath", "thumbnailPath", "sourceAppIconPath"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(mode(event.value(key).toString()), 0600u);
    }
}

// The first tick records the content present at start as already seen. Only the change after it is
// captured.
TEST_F(ClipboardMonitorTest, ContentPresentAtStartIsNeverReported) {
    pasteboard.setContent({{Pasteboard::kTextType, "before start"}});
    ClipboardMonitorRig late(pasteboard, frontmost);
    late.tick();
    pasteboard.setContent({{Pasteboard::kTextType, "after start"}});
    late.tick();
    ASSERT_TRUE(late.waitForCaptures(1));
    ASSERT_EQ(late.events().size(), 1);
    EXPECT_EQ(late.events()[0].value("text"), "after start");
}

// Two changes before one poll give one capture of the later content. The second tick finds nothing
// new.
TEST_F(ClipboardMonitorTest, TwoCopiesInOneIntervalGiveOneEventWithTheLaterContent) {
    pasteboard.setContent({{Pasteboard::kTextType, "first"}});
    pasteboard.setContent({{Pasteboard::kTextType, "second"}});
    rig.tick();
    rig.tick();
    ASSERT_TRUE(rig.waitForCaptures(1));
    ASSERT_EQ(rig.events().size(), 1);
    EXPECT_EQ(rig.events()[0].value("text"), "second");
}

// Identical text in two separate changes is not deduplicated; each change is its own event.
TEST_F(ClipboardMonitorTest, TheSameTextCopiedInTwoIntervalsGivesTwoEvents) {
    EXPECT_EQ(captureOf({{Pasteboard::kTextType, "again"}}).value("text"), "again");
    EXPECT_EQ(captureOf({{Pasteboard::kTextType, "again"}}).value("text"), "again");
}

// Setting the mark to the current change count makes the tick consume and clear it without a
// capture. finished stays 1, counting only the later copy.
TEST_F(ClipboardMonitorTest, OurOwnMarkedWriteIsSkippedAndTheNextChangeIsNot) {
    pasteboard.writeText("from the history");
    rig.monitor.ignoreNextChangeCount = pasteboard.changeCount();
    rig.tick();
    EXPECT_FALSE(rig.monitor.ignoreNextChangeCount.has_value());
    EXPECT_EQ(captureOf({{Pasteboard::kTextType, "later"}}).value("text"), "later");
    EXPECT_EQ(rig.finished, 1);
}

// While suspended, a tick captures nothing. Setting lastChangeCount to the restored content's
// count marks that content as seen, so resuming does not report it.
TEST_F(ClipboardMonitorTest, NothingIsCapturedWhileSuspendedNorWhatTheSuspenderMarkedSeen) {
    rig.monitor.isSuspended = true;
    copy({{Pasteboard::kTextType, "synthetic copy"}});
    pasteboard.setContent({{Pasteboard::kTextType, "restored"}});
    rig.monitor.lastChangeCount = pasteboard.changeCount();
    rig.monitor.isSuspended = false;
    rig.tick();
    EXPECT_EQ(captureOf({{Pasteboard::kTextType, "later"}}).value("text"), "later");
    EXPECT_EQ(rig.finished, 1);
}

// The first capture is held in its types read while a second copy arrives. Once released, two
// captures finish but only the later content is reported.
TEST_F(ClipboardMonitorTest, ACopyDuringARunningCaptureIsReportedOnce) {
    QSemaphore entered, release;
    std::atomic<bool> holdFirst = true;
    pasteboard.onTypesRead = [&] {
        if (holdFirst.exchange(false)) {
            entered.release();
            release.acquire();
        }
    };
    copy({{Pasteboard::kTextType, "first"}});
    ASSERT_TRUE(entered.tryAcquire(1, 5000));
    copy({{Pasteboard::kTextType, "second"}});
    release.release();
    ASSERT_TRUE(rig.waitForCaptures(2));
    ASSERT_EQ(rig.events().size(), 1);
    EXPECT_EQ(rig.events()[0].value("text"), "second");
}

// The first capture spins until its thread is asked to stop. The second copy is queued behind it.
TEST_F(ClipboardMonitorTest, ClosingDuringACaptureReportsNothingAndDropsTheQueuedOne) {
    QSemaphore entered;
    std::atomic<int> reads = 0;
    pasteboard.onTypesRead = [&] {
        if (reads++ > 0)
            return;
        entered.release();
        // Held until the monitor's destructor asks the capture to end.
        while (!QThread::currentThread()->isInterruptionRequested())
            QThread::yieldCurrentThread();
    };
    auto closing = std::make_unique<ClipboardMonitorRig>(pasteboard, frontmost);
    int finished = 0;
    // Counts captureFinished signals. The lambda captures the local finished by reference, so the
    // rig is reset while finished is still alive.
    QObject::connect(&closing->monitor, &ClipboardMonitor::captureFinished,
                     [&finished] { ++finished; });
    pasteboard.setContent({{Pasteboard::kTextType, "running"}});
    closing->tick();
    ASSERT_TRUE(entered.tryAcquire(1, 5000));
    pasteboard.setContent({{Pasteboard::kTextType, "queued"}});
    closing->tick();

    // Destroying the rig must end the running capture and drop the queued one: no signal, and no
    // second types read.
    closing.reset();
    // Gives anything still pending on the event loop a chance to arrive before the counts are
    // checked.
    test::runQueuedEvents();
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(reads, 1);
}

TEST_F(ClipboardMonitorTest, EventsCarryOnlyTheKeysOfTheirKind) {
    const QVariantMap textEvent = captureOf({{Pasteboard::kTextType, "words"}});
    // QVariantMap keys come out sorted. A text event carries no file keys. A folder's file event
    // carries filePath and its name as text, but no byteSize. With no frontmost application set,
    // no icon key appears.
    EXPECT_EQ(textEvent.keys(), QStringList({"copiedAtEpochMs", "sourceAppBundleId",
                                             "sourceAppName", "text", "type"}));
    const QVariantMap fileEvent = captureOf({{Pasteboard::kUriListType, uriList(copied.folder)}});
    EXPECT_EQ(fileEvent.keys(), QStringList({"copiedAtEpochMs", "filePath", "sourceAppBundleId",
                                             "sourceAppName", "text", "type"}));
    // Every key present must hold a value; none may be a null QVariant.
    for (const QVariant& value : textEvent.values() + fileEvent.values())
        EXPECT_TRUE(value.isValid());
}

// The longer side is bounded to the maximum and the shorter side scales with it. Smaller images
// stay as they are. 4000×10 gives 240×1, because 10 × 240 / 4000 = 0.6 is kept at one pixel rather
// than vanishing. A null image gives a null thumbnail.
TEST(ClipboardCaptureThumbnail, BoundsTheLongerSideWithoutEnlargingOrVanishing) {
    const struct Case {
        QSize source, expected;
    } cases[] = {
        {{120, 80}, {120, 80}},   {{960, 480}, {240, 120}}, {{480, 960}, {120, 240}},
        {{240, 240}, {240, 240}}, {{4000, 10}, {240, 1}},
    };
    for (const Case& c : cases) {
        const QImage thumb = ClipboardCapture::thumbnailImage(
            picture(c.source.width(), c.source.height()), ClipboardCapture::kThumbnailMaxDimension);
        EXPECT_EQ(thumb.size(), c.expected) << c.source.width() << "x" << c.source.height();
    }
    EXPECT_TRUE(ClipboardCapture::thumbnailImage(QImage(), 240).isNull());
}
