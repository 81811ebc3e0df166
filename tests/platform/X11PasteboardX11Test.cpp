#include "platform/linux/X11Pasteboard.h"

#include "support/FutureWait.h"
#include "support/X11SelectionOwner.h"
#include "support/XvfbSession.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

using namespace zorvik;
using test::waitUntil;
using test::XvfbSession;

namespace {

struct Reading {
    QStringList types;
    QByteArray data;
    bool concealed = false;
};

// Noise does not compress: a PNG of several megabytes, more than one X request can carry.
QImage noise(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    quint32 seed = 1;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = seed = seed * 1664525u + 1013904223u;
    }
    return image;
}

class X11PasteboardTest : public ::testing::Test {
protected:
    Reading read(const QString& type) const {
        return {pasteboard.types(), pasteboard.data(type),
                pasteboard.isConcealed(pasteboard.types())};
    }

    // The same reads from a thread other than the GUI thread, which keeps serving events
    // meanwhile (our own content is served by Qt on the GUI thread).
    Reading readOffGuiThread(const QString& type) const {
        Reading reading;
        std::unique_ptr<QThread> thread(QThread::create([&] { reading = read(type); }));
        thread->start();
        EXPECT_TRUE(waitUntil([&] { return thread->isFinished(); }, 15000));
        thread->wait();
        return reading;
    }

    // Lets the announcement of the last owner's going arrive before anything is counted.
    void SetUp() override { settle(); }

    // Makes xclip own the clipboard with a file's content as one target; true once the change
    // has been seen.
    bool xclip(const QString& target, const QByteArray& content) {
        const QString path = dir.filePath("content");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return false;
        file.close();
        const qint64 before = pasteboard.changeCount();
        int exitCode = -1;
        XvfbSession::run("xclip", {"-selection", "clipboard", "-t", target, "-i", path}, &exitCode);
        return exitCode == 0 && waitUntil([&] { return pasteboard.changeCount() > before; });
    }

    // Lets late notifications of one change arrive before the count is checked.
    static void settle() {
        waitUntil([] { return false; }, 300);
    }

    QTemporaryDir dir;
    X11Pasteboard pasteboard;
};

} // namespace

TEST_F(X11PasteboardTest, ForeignContentCountsOnceAndReadsTheSameOnEveryThread) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    noise(1200, 900).save(&buffer, "PNG");
    const struct Case {
        const char* target;
        QString type;
        QByteArray content;
    } cases[] = {
        {"UTF8_STRING", Pasteboard::kTextType, QString::fromUtf8("héllo wörld").toUtf8()},
        {"image/png", Pasteboard::kPngType, png},
        {"text/uri-list", Pasteboard::kUriListType, "file:///tmp/a%20b.txt\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const qint64 before = pasteboard.changeCount();
        ASSERT_TRUE(xclip(c.target, c.content));
        settle();
        EXPECT_EQ(pasteboard.changeCount(), before + 1);
        for (const Reading& reading : {read(c.type), readOffGuiThread(c.type)}) {
            EXPECT_TRUE(reading.types.contains(c.type)) << reading.types.join(' ').toStdString();
            EXPECT_EQ(reading.data.size(), c.content.size());
            EXPECT_TRUE(reading.data == c.content);
            EXPECT_FALSE(reading.concealed);
        }
    }
    EXPECT_EQ(pasteboard.uriList(), QStringList("file:///tmp/a%20b.txt"));
}

TEST_F(X11PasteboardTest, OurWritesCountOnceEachAndReachOtherReaders) {
    const QImage image = noise(1600, 1200);
    const QString file = dir.filePath("report.pdf");
    qint64 count = pasteboard.changeCount();

    pasteboard.writeText(QString::fromUtf8("ours ✓"));
    settle();
    EXPECT_EQ(pasteboard.changeCount(), ++count);
    EXPECT_EQ(readOffGuiThread(Pasteboard::kTextType).data, QString::fromUtf8("ours ✓").toUtf8());

    pasteboard.writeFile(file);
    settle();
    EXPECT_EQ(pasteboard.changeCount(), ++count);
    EXPECT_EQ(QUrl(QString::fromUtf8(readOffGuiThread(Pasteboard::kUriListType).data).trimmed()),
              QUrl::fromLocalFile(file));

    pasteboard.writeImage(image);
    settle();
    EXPECT_EQ(pasteboard.changeCount(), ++count);
    const Reading reading = readOffGuiThread(Pasteboard::kPngType);
    EXPECT_EQ(Pasteboard::imageType(reading.types), Pasteboard::kPngType);
    EXPECT_GT(reading.data.size(), 4 * 1024 * 1024);
    EXPECT_EQ(QImage::fromData(reading.data, "PNG").size(), image.size());

    // A foreign copy after ours counts once too.
    ASSERT_TRUE(xclip("UTF8_STRING", "theirs"));
    settle();
    EXPECT_EQ(pasteboard.changeCount(), ++count);
}

TEST_F(X11PasteboardTest, APasswordManagerHintMarksTheTextConcealed) {
    const struct Case {
        QByteArray hint;
        bool concealed;
    } cases[] = {{"secret", true}, {"public", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint.toStdString());
        const qint64 before = pasteboard.changeCount();
        test::X11SelectionOwner owner(
            {{"UTF8_STRING", "hunter2"}, {Pasteboard::kPasswordManagerHintType, c.hint}});
        ASSERT_TRUE(owner.owns());
        ASSERT_TRUE(waitUntil([&] { return pasteboard.changeCount() > before; }));
        for (const Reading& reading :
             {read(Pasteboard::kTextType), readOffGuiThread(Pasteboard::kTextType)}) {
            EXPECT_EQ(reading.data, "hunter2");
            EXPECT_EQ(reading.concealed, c.concealed);
        }
    }
}

// A capture looks at the types and then reads the text: the owner is asked for its targets once
// per copy, and again for the next copy.
TEST_F(X11PasteboardTest, OffTheGuiThreadTheTargetsAreAskedForOncePerCopy) {
    for (const QByteArray text : {"first", "second"}) {
        SCOPED_TRACE(text.toStdString());
        const qint64 before = pasteboard.changeCount();
        test::X11SelectionOwner owner({{"UTF8_STRING", text}});
        ASSERT_TRUE(owner.owns());
        ASSERT_TRUE(waitUntil([&] { return pasteboard.changeCount() > before; }));
        QStringList types;
        PasteboardRead read;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            types = pasteboard.types();
            read = pasteboard.read(Pasteboard::kTextType, PasteboardReadLimits{});
        }));
        thread->start();
        ASSERT_TRUE(waitUntil([&] { return thread->isFinished(); }, 15000));
        thread->wait();
        EXPECT_TRUE(types.contains(Pasteboard::kTextType));
        EXPECT_EQ(read.bytes, text);
        EXPECT_EQ(owner.targetListsServed(), 1);
    }
}

TEST_F(X11PasteboardTest, AWriteRefusedWhileQtIsBehindTheServerHoldsOnceQtHasCaughtUp) {
    // What another client reads; this thread's event loop turns meanwhile, so that Qt serves
    // its own content.
    const auto clipboardText = [] {
        QProcess reader;
        reader.start("xclip", {"-o", "-selection", "clipboard"});
        EXPECT_TRUE(waitUntil([&] { return reader.state() == QProcess::NotRunning; }));
        return reader.readAllStandardOutput();
    };
    ASSERT_TRUE(xclip("UTF8_STRING", "before")); // Qt has seen a time of the server's
    ASSERT_FALSE(pasteboard.hasUnseenChange());
    // The server's clock counts milliseconds: a change stamped in the millisecond Qt last saw
    // would not be older than Qt's write.
    QThread::msleep(5);
    // Taken on the server while this thread turns no event loop, as while it is busy.
    const test::X11SelectionOwner other(
        test::X11SelectionOwner::Targets{{"UTF8_STRING", "theirs"}});
    ASSERT_TRUE(other.owns());
    EXPECT_TRUE(pasteboard.hasUnseenChange());
    // Qt stamps the write with the last time it has seen, older than the other owner's, and
    // the server refuses it, all but always; whatever the server did, the pasteboard says.
    pasteboard.writeText("ours");
    const bool held = pasteboard.lastWriteHeld();
    EXPECT_EQ(clipboardText(), held ? "ours" : "theirs");

    ASSERT_TRUE(waitUntil([&] { return !pasteboard.hasUnseenChange(); }));
    pasteboard.writeText("ours");
    EXPECT_TRUE(pasteboard.lastWriteHeld());
    EXPECT_EQ(clipboardText(), "ours");
}

TEST_F(X11PasteboardTest, ThePrimarySelectionTellsItsOwnersProcess) {
    X11Pasteboard primary(QClipboard::Selection);
    QProcess xclip;
    xclip.start("xclip", {"-selection", "primary", "-i", "-quiet"});
    ASSERT_TRUE(xclip.waitForStarted());
    xclip.write("selected");
    xclip.closeWriteChannel();
    ASSERT_TRUE(waitUntil([&] { return primary.ownerPid() == xclip.processId(); }));
    xclip.kill();
    xclip.waitForFinished();
}
