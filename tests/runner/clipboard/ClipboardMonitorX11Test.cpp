/*
 * Runs the clipboard monitor on a real X server from XvfbSession, through X11Pasteboard and
 * X11FrontmostApplication, with other X clients acting as the copying applications. xclip or a
 * test selection owner takes the clipboard. captureChange then waits for the change count to move,
 * lets the announcements arrive, settles the burst and drains the captures. Written files are
 * checked with ImageMagick's identify rather than Qt. The cases cover ordinary copies, a
 * password-manager hint, the test's own window as the source, owners whose transfers are slow or
 * too large or overtaken, and the history write-back mark.
 */
#include "runner/clipboard/ClipboardMonitor.h"

#include "platform/linux/X11FrontmostApplication.h"
#include "platform/linux/X11Pasteboard.h"
#include "support/ClipboardMonitorRig.h"
#include "support/X11SelectionOwner.h"
#include "support/X11WindowActivation.h"
#include "support/XvfbSession.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QUrl>
#include <QWindow>
#include <gtest/gtest.h>

using namespace zorvik;
using test::waitUntil;
using test::XvfbSession;

namespace {

// What ImageMagick reads in a file: "PNG 640x480".
QString identify(const QString& path) {
    // identify prints the format followed by width x height; trimmed() removes trailing whitespace
    // from the tool's output.
    return XvfbSession::run("identify", {"-format", "%m %wx%h", path}).trimmed();
}

QImage picture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    return image;
}

// The monitor on the X server's real clipboard, with other X clients as the copying
// applications.
class ClipboardMonitorX11Test : public ::testing::Test {
protected:
    // Ends the burst of announcements of a change the X server has announced, and waits for its
    // captures. A capture that sees the count move on leaves the content to the next one.
    bool captureChange(qint64 before, int timeoutMs = 5000) {
        // Fails when the change count never moves past before within waitUntil's default wait.
        if (!waitUntil([&] { return pasteboard.changeCount() > before; }))
            return false;
        waitUntil([] { return false; }, 300); // every announcement of the copy is in
        rig.settleBurst();
        return rig.drain(timeoutMs);
    }

    // xclip as the owner of one target holding a file's content. xclip's parent exits before
    // the ownership is surely set, and the last owner's going may still be announced.
    bool xclip(const QString& target, const QString& type, const QString& path) {
        const qint64 before = pasteboard.changeCount();
        int exitCode = -1;
        // exitCode starts at -1, so a run that never sets it counts as a failure.
        XvfbSession::run("xclip", {"-selection", "clipboard", "-t", target, "-i", path}, &exitCode);
        return exitCode == 0 && waitUntil([&] { return pasteboard.types().contains(type); }) &&
               captureChange(before);
    }

    // The QFile closes when it goes out of scope, so the content is flushed before the path is
    // handed to xclip.
    QString writeFile(const QString& name, const QByteArray& content) {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }

    // value(-1) gives an empty map when there are no events.
    QVariantMap lastEvent() const { return rig.events().value(rig.events().size() - 1); }

    QTemporaryDir dir;
    X11Pasteboard pasteboard;
    X11FrontmostApplication frontmost;
    // Declared after the X11 pasteboard and frontmost application, so it is built after them and
    // destroyed before them.
    test::ClipboardMonitorRig rig{pasteboard, frontmost};
};

} // namespace

// Three foreign copies in a row, each expected to add one event. For the 640×480 PNG, the
// thumbnail keeps the ratio: 480 × 240 / 640 = 180. The file copy names a path with a space, which
// the uri list carries as %20 and the event gives back decoded.
TEST_F(ClipboardMonitorX11Test, ForeignCopiesOfTextImageAndFileAreCaptured) {
    ASSERT_TRUE(xclip("UTF8_STRING", Pasteboard::kTextType,
                      writeFile("text", QString::fromUtf8("héllo").toUtf8())));
    EXPECT_EQ(lastEvent().value("type"), "text");
    EXPECT_EQ(lastEvent().value("text"), QString::fromUtf8("héllo"));

    const QString png = dir.filePath("copied.png");
    picture(640, 480).save(png);
    ASSERT_TRUE(xclip("image/png", Pasteboard::kPngType, png));
    const QVariantMap image = lastEvent();
    EXPECT_EQ(image.value("type"), "image");
    EXPECT_EQ(identify(image.value("imageBlobPath").toString()), "PNG 640x480");
    EXPECT_EQ(identify(image.value("thumbnailPath").toString()), "PNG 240x180");
    EXPECT_EQ(image.value("byteSize").toLongLong(), QFileInfo(png).size());

    const QString shot = dir.filePath("shot 1.png");
    picture(300, 150).save(shot);
    ASSERT_TRUE(xclip("text/uri-list", Pasteboard::kUriListType,
                      writeFile("uris", QUrl::fromLocalFile(shot).toEncoded())));
    const QVariantMap file = lastEvent();
    EXPECT_EQ(file.value("type"), "file");
    EXPECT_EQ(file.value("filePath"), shot);
    EXPECT_EQ(file.value("text"), "shot 1.png");
    EXPECT_EQ(identify(file.value("thumbnailPath").toString()), "PNG 240x120");
    EXPECT_EQ(rig.events().size(), 3);
}

// A real selection owner offering text, a PNG and a "secret" hint must leave no event and write no
// blob or thumbnail.
TEST_F(ClipboardMonitorX11Test, APasswordManagersCopyLeavesNoEventAndNoFile) {
    const qint64 before = pasteboard.changeCount();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    picture(64, 64).save(&buffer, "PNG");
    test::X11SelectionOwner owner({{"UTF8_STRING", "hunter2"},
                                   {"image/png", buffer.data()},
                                   {Pasteboard::kPasswordManagerHintType, "secret"}});
    ASSERT_TRUE(owner.owns());
    ASSERT_TRUE(captureChange(before));
    EXPECT_EQ(rig.events().size(), 0);
    EXPECT_EQ(rig.files("clipboard_blobs") + rig.files("clipboard_thumbs"), QStringList());
}

// The window's icon has 32 and 128 pixel sizes. The cached icon is expected at 128×128, the larger
// of the two.
TEST_F(ClipboardMonitorX11Test, ACopyInOurOwnWindowNamesUsWithOurIcon) {
    QIcon icon;
    for (int size : {32, 128})
        icon.addPixmap(QPixmap::fromImage(picture(size, size)));
    QWindow window;
    window.setIcon(icon);
    window.resize(200, 100);
    ASSERT_TRUE(test::showActive(window, frontmost));

    const qint64 before = pasteboard.changeCount();
    pasteboard.writeText("copied in the notes");
    ASSERT_TRUE(captureChange(before));
    const QVariantMap event = lastEvent();
    EXPECT_EQ(event.value("text"), "copied in the notes");
    EXPECT_EQ(event.value("sourceAppBundleId"), frontmost.current()->id);
    const QString iconPath = event.value("sourceAppIconPath").toString();
    EXPECT_EQ(QFileInfo(iconPath).dir(), QDir(rig.folder("clipboard_icons")));
    EXPECT_EQ(identify(iconPath), "PNG 128x128");
    window.hide();
}

// The capture must give up on this owner and finish within the 8 s drain, leaving no event.
TEST_F(ClipboardMonitorX11Test, AnOwnerThatTricklesIsGivenUpAtTheDeadline) {
    const qint64 before = pasteboard.changeCount();
    test::X11SelectionOwner trickler(
        {}, test::X11SelectionOwner::Trickle{"UTF8_STRING", 100, 1, std::chrono::seconds(3)});
    ASSERT_TRUE(trickler.owns());
    ASSERT_TRUE(captureChange(before, 8000));
    EXPECT_EQ(rig.events().size(), 0);
}

// The first capture is confirmed to be waiting on the trickler's transfer before the fresh owner
// takes the clipboard. Both captures must then finish within 2.5 s, and only the fresh text may be
// reported.
TEST_F(ClipboardMonitorX11Test, ANewerCopyAbandonsTheReadOfATricklingOwner) {
    qint64 before = pasteboard.changeCount();
    test::X11SelectionOwner trickler(
        {}, test::X11SelectionOwner::Trickle{"UTF8_STRING", 100, 1, std::chrono::seconds(3)});
    ASSERT_TRUE(trickler.owns());
    ASSERT_TRUE(waitUntil([&] { return pasteboard.changeCount() > before; }));
    waitUntil([] { return false; }, 100);
    ASSERT_TRUE(rig.settleBurst());
    // Its capture waits for the trickle.
    ASSERT_TRUE(waitUntil([&] { return trickler.transfersStarted() > 0; }));

    before = pasteboard.changeCount();
    test::X11SelectionOwner fresh(test::X11SelectionOwner::Targets{{"UTF8_STRING", "fresh"}});
    ASSERT_TRUE(fresh.owns());
    // Both captures end well before the trickler's first piece.
    ASSERT_TRUE(waitUntil([&] { return pasteboard.changeCount() > before; }));
    waitUntil([] { return false; }, 100);
    ASSERT_TRUE(rig.settleBurst());
    ASSERT_TRUE(rig.drain(2500));
    ASSERT_EQ(rig.events().size(), 1);
    EXPECT_EQ(lastEvent().value("text"), "fresh");
}

// The offered length, 1LL << 30, is far over the text cap, so the capture must stop and report
// nothing.
TEST_F(ClipboardMonitorX11Test, AHugeOfferedTextIsRefusedAfterItsCap) {
    const qint64 before = pasteboard.changeCount();
    test::X11SelectionOwner huge({},
                                 test::X11SelectionOwner::Trickle{"UTF8_STRING", 1LL << 30, 1 << 20,
                                                                  std::chrono::milliseconds(0)});
    ASSERT_TRUE(huge.owns());
    ASSERT_TRUE(captureChange(before));
    EXPECT_EQ(rig.events().size(), 0);
}

TEST_F(ClipboardMonitorX11Test, AnOvertakenIncrementalOwnerWritesNothingIntoTheNextCopy) {
    using Trickle = test::X11SelectionOwner::Trickle;
    // 2 << 20 is 2,097,152 characters of 'b'. The text must be exactly that long and contain only
    // 'b', so no 'a' from the overtaken transfer got mixed into it.
    constexpr qint64 kBytes = 2 << 20;
    // The first owner is in the middle of a long transfer when the second copy comes, and
    // answers every deletion of a piece at once.
    qint64 before = pasteboard.changeCount();
    test::X11SelectionOwner overtaken(
        {}, Trickle{"UTF8_STRING", 30 << 20, 4 << 10, std::chrono::milliseconds(0), 'a'});
    ASSERT_TRUE(overtaken.owns());
    ASSERT_TRUE(waitUntil([&] { return pasteboard.changeCount() > before; }));
    waitUntil([] { return false; }, 100);
    ASSERT_TRUE(rig.settleBurst());
    ASSERT_TRUE(waitUntil([&] { return overtaken.transfersStarted() > 0; }));

    before = pasteboard.changeCount();
    test::X11SelectionOwner latest(
        {}, Trickle{"UTF8_STRING", kBytes, 64 << 10, std::chrono::milliseconds(0), 'b'});
    ASSERT_TRUE(latest.owns());
    ASSERT_TRUE(waitUntil([&] { return pasteboard.changeCount() > before; }));
    waitUntil([] { return false; }, 100);
    ASSERT_TRUE(rig.settleBurst());
    ASSERT_TRUE(rig.drain(10000));
    ASSERT_EQ(rig.events().size(), 1);
    const QString text = lastEvent().value("text").toString();
    EXPECT_EQ(text.size(), kBytes);
    EXPECT_TRUE(text == QString(kBytes, QLatin1Char('b')));
}

// The mark is set only after the write, as the panel does. The write's change must still be
// skipped, while a later foreign copy is captured.
TEST_F(ClipboardMonitorX11Test, APasteFromTheHistoryIsNotCapturedAgain) {
    // As the clipboard panel writes an entry back: the write, then its mark.
    const qint64 before = pasteboard.changeCount();
    pasteboard.writeText(QStringLiteral("from the history"));
    rig.monitor.ignoreNextChangeCount = pasteboard.changeCount();
    ASSERT_TRUE(captureChange(before));
    EXPECT_EQ(rig.events().size(), 0);

    ASSERT_TRUE(xclip("UTF8_STRING", Pasteboard::kTextType, writeFile("text", "foreign")));
    ASSERT_EQ(rig.events().size(), 1);
    EXPECT_EQ(lastEvent().value("text"), "foreign");
}
