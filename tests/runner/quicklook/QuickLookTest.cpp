/*
 * Tests QuickLookContent::load and QuickLookCoordinator. load sorts a path into image, text or
 * summary content within size caps. The coordinator shows content in its QuickLookWindow and calls
 * onPanelClosed for each close of a preview it presented. The content table covers scaled images,
 * truncated text, files that only look like images, binary data, and paths that are not regular
 * files.
 */
#include "runner/quicklook/QuickLookContent.h"
#include "runner/quicklook/QuickLookCoordinator.h"
#include "runner/quicklook/QuickLookWindow.h"

#include "support/FutureWait.h"

#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zorvik;
using Kind = QuickLookContent::Kind;

namespace {

// Returns the path so table rows can build files inline.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Sends only a press; the window is expected to act on the press.
void pressKey(QWindow& window, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
}

} // namespace

TEST(QuickLookContentTest, ReadsImagesAndTextWithinTheirCapsAndNothingButRegularFiles) {
    QTemporaryDir dir;
    const QString big = dir.filePath("4k.png");
    QImage(3840, 2160, QImage::Format_RGB32).save(big);
    const QString small = dir.filePath("small.jpg");
    QImage(64, 48, QImage::Format_RGB32).save(small);
    const QString longText = writeFile(dir, "long.txt", QByteArray(200 * 1024, 'a'));
    const QString fifo = dir.filePath("pipe.txt");
    // A named pipe is a non-regular file with a text-like name, so its row shows load treats it as
    // a summary.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);

    const struct {
        QString path;
        Kind kind;
        QSize imageSize;
        qsizetype textLength;
        bool truncated;
        qint64 byteSize;
    } rows[] = {
        {big, Kind::image, {1600, 900}, 0, false, QFileInfo(big).size()},
        {small, Kind::image, {64, 48}, 0, false, QFileInfo(small).size()},
        {writeFile(dir, "note.md", "# Title\nbody"), Kind::text, {}, 12, false, 12},
        {longText, Kind::text, {}, QuickLookContent::kMaxTextBytes, true, 200 * 1024},
        {writeFile(dir, "fake.png", "not an image"), Kind::summary, {}, 0, false, 12},
        {writeFile(dir, "data.bin", QByteArray("\x00\x01\x02", 3)), Kind::summary, {}, 0, false, 3},
        {fifo, Kind::summary, {}, 0, false, -1}, // never opened: it would block
        {dir.path(), Kind::summary, {}, 0, false, -1},
        {dir.filePath("missing.txt"), Kind::summary, {}, 0, false, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        const QuickLookContent content = QuickLookContent::load(row.path);
        EXPECT_EQ(content.kind, row.kind);
        // Non-image rows expect a 0×0 size, which is what a null QImage reports.
        EXPECT_EQ(content.image.size(), row.imageSize.isValid() ? row.imageSize : QSize(0, 0));
        EXPECT_EQ(content.text.size(), row.textLength);
        EXPECT_EQ(content.truncated, row.truncated);
        EXPECT_EQ(content.byteSize, row.byteSize);
        EXPECT_EQ(content.name, QFileInfo(row.path).fileName());
    }
}

TEST(QuickLookCoordinatorTest, ReplacesAnOpenPreviewAndCallsBackOnceHoweverItCloses) {
    QTemporaryDir dir;
    const QString first = writeFile(dir, "first.txt", "one");
    const QString second = writeFile(dir, "second.txt", "two");
    QuickLookCoordinator coordinator;
    int closed = 0, hides = 0;
    coordinator.onPanelClosed = [&] { ++closed; };
    QObject::connect(&coordinator.window(), &QWindow::visibleChanged,
                     [&](bool visible) { hides += visible ? 0 : 1; });

    coordinator.present(first);
    ASSERT_TRUE(test::waitUntil([&] { return coordinator.window().content().text == "one"; }));
    // The second present replaces the shown content without hiding the window, so hides stays 0.
    coordinator.present(second);
    ASSERT_TRUE(test::waitUntil([&] { return coordinator.window().content().text == "two"; }));
    EXPECT_EQ(hides, 0);
    EXPECT_TRUE(coordinator.window().isVisible());

    // Space and Escape each close the preview, and each is followed by a fresh presentation.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Escape}) {
        pressKey(coordinator.window(), key);
        EXPECT_FALSE(coordinator.window().isVisible());
        coordinator.present(first);
        ASSERT_TRUE(test::waitUntil([&] { return coordinator.window().isVisible(); }));
    }
    coordinator.window().hide(); // as the window manager's close button does
    // Three closes of presented previews: Space, Escape and the direct hide.
    EXPECT_EQ(closed, 3);
    coordinator.window().show();
    coordinator.window().hide(); // not a presentation of ours: nobody to tell
    EXPECT_EQ(closed, 3);
}
