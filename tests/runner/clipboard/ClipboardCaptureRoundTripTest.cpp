// From a copy on the host's pasteboard, through the monitor, the channel and the clipboard
// engine, to the row in the database file, read back with the sqlite3 tool.
#include "app/core/engine/AppEngine.h"
#include "app/db/AppDatabase.h"
#include "app/features/clipboard_history/di/ClipboardHistoryBinding.h"
#include "app/features/clipboard_history/presentation/ClipboardHistoryController.h"
#include "app/features/notes/di/NotesBinding.h"
#include "channel/MethodChannel.h"
#include "platform/fake/FakeFrontmostApplication.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/TempAppDirectories.h"
#include "runner/clipboard/ClipboardMonitor.h"
#include "support/FutureWait.h"
#include "support/ManualClock.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QUrl>
#include <gtest/gtest.h>

using namespace zorvik;
using test::waitUntil;

namespace {

QByteArray png(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkMagenta);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString sha256(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

class ClipboardCaptureRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformServices services;
        services.directories = &directories;
        engine = std::make_unique<AppEngine>(nullptr, services);
        NotesBinding::dependencies(*engine); // the database, as the clipboard entry point has it
        ClipboardHistoryBinding::dependencies(*engine);
        MethodChannel::link(host, engine->channel());
        monitor.methodChannel = &host;
        monitor.start();
        frontmost.set(FrontmostApplicationInfo{7, 70, "Editor", "org.example.Editor"},
                      QImage(16, 16, QImage::Format_RGB32));
    }

    // The newest row of the database file, as the sqlite3 tool prints it.
    QStringList newestRow(const QString& columns) const {
        QProcess sqlite;
        sqlite.start("sqlite3",
                     {"-separator", "|", "-nullvalue", "NULL",
                      directories.appDataDir() + "/my_database.sqlite",
                      "SELECT " + columns + " FROM clipboard_entries ORDER BY id DESC LIMIT 1"});
        EXPECT_TRUE(sqlite.waitForFinished(10000));
        return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed().split('|');
    }

    std::size_t stored() {
        return std::size_t(
            engine->services().find<ClipboardHistoryController>().list().entries().size());
    }

    TempAppDirectories directories;
    std::unique_ptr<AppEngine> engine;
    MethodChannel host{QStringLiteral("com.zorvik.app/menu")};
    FakePasteboard pasteboard;
    FakeFrontmostApplication frontmost;
    test::ManualClock clock;
    ClipboardMonitor monitor{pasteboard, frontmost, directories.appDataDir(), clock};
};

} // namespace

TEST_F(ClipboardCaptureRoundTripTest, EveryKindOfCopyArrivesAsItsRow) {
    const QString file = directories.appDataDir() + "/report.txt";
    QFile report(file);
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.write("twelve bytes");
    report.close();
    const QString icon = directories.appDataDir() + "/clipboard_icons/org.example.Editor.png";
    const QString columns = "type, text_content, file_path, image_blob_path IS NOT NULL, "
                            "thumbnail_path IS NOT NULL, byte_size, width, height, "
                            "source_app_name, source_app_bundle_id, source_app_icon_path, "
                            "content_hash";
    const QByteArray picture = png(300, 150);
    const struct Case {
        const char* name;
        FakePasteboard::Content content;
        QStringList row; // content_hash of an image is checked apart
    } cases[] = {
        {"text",
         {{Pasteboard::kTextType, "héllo"}},
         {"text", "héllo", "NULL", "0", "0", "6", "NULL", "NULL", "Editor", "org.example.Editor",
          icon, sha256("héllo")}},
        {"url",
         {{Pasteboard::kTextType, "https://example.org/a"}},
         {"url", "https://example.org/a", "NULL", "0", "0", "21", "NULL", "NULL", "Editor",
          "org.example.Editor", icon, sha256("https://example.org/a")}},
        {"image",
         {{Pasteboard::kPngType, picture}},
         {"image", "NULL", "NULL", "1", "1", QString::number(picture.size()), "300", "150",
          "Editor", "org.example.Editor", icon}},
        {"file",
         {{Pasteboard::kUriListType, QUrl::fromLocalFile(file).toEncoded() + "\r\n"}},
         {"file", "report.txt", file, "0", "0", "12", "NULL", "NULL", "Editor",
          "org.example.Editor", icon, sha256(file)}},
    };
    std::size_t count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pasteboard.setContent(c.content);
        clock.advance(ClipboardMonitor::kPollInterval);
        ASSERT_TRUE(waitUntil([&] { return stored() == count + 1; }));
        ++count;
        QStringList row = newestRow(columns);
        if (c.row.size() == 11) { // an image is known by its blob's path
            EXPECT_EQ(row.takeLast(), sha256(newestRow("image_blob_path").value(0)));
        }
        EXPECT_EQ(row, c.row);
    }
}
