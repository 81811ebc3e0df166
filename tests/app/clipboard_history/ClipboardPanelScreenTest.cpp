/*
 * Drives the clipboard panel's QML screen the way the host does. A fixture builds an AppEngine
 * over temporary directories and links a host-side MethodChannel to the engine's channel. That
 * channel records every call the engine sends and answers it as the host would. The fixture then
 * runs the clipboard entry point in a shown, active 560 × 720 window. Tests feed entries through
 * clipboardEntryCaptured, show the panel and read back what is drawn by walking the item tree. The
 * last test builds two windowless engines and checks that each resolves its own controller through
 * the same QML singleton type.
 */
#include "app/core/channels/MenuChannelRouter.h"
#include "app/core/engine/AppEngine.h"
#include "app/entry/ClipboardMainEntryPoint.h"
#include "app/features/clipboard_history/presentation/ClipboardHistoryController.h"
#include "channel/MethodChannel.h"
#include "platform/fake/TempAppDirectories.h"
#include "support/FutureWait.h"
#include "support/QStringPrinter.h"
#include "support/SteppedAnimationDriver.h"

#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace zorvik;
using test::waitFor;
using test::waitUntil;

namespace {

// Every text shown on the panel's screen, in item order.
void collectTexts(QQuickItem* item, QStringList& texts) {
    // A hidden item is skipped along with its whole subtree, so text inside a hidden empty state
    // or a closed sub-menu is not reported.
    if (!item->isVisible())
        return;
    // inherits matches by class name, so Text items and any class derived from them are both
    // collected.
    if (item->inherits("QQuickText"))
        texts << item->property("text").toString();
    for (QQuickItem* child : item->childItems())
        collectTexts(child, texts);
}

// Every item below the root, shown or not.
QList<QQuickItem*> allItems(QQuickItem* item) {
    // Unlike collectTexts, visibility is ignored; the root comes first, then a depth-first walk of
    // every descendant.
    QList<QQuickItem*> items{item};
    for (QQuickItem* child : item->childItems())
        items += allItems(child);
    return items;
}

// The clipboard engine as the host runs it, in a 560 × 720 window, over a temporary database,
// with the host's end of its channel answering as the host does.
class ClipboardPanelScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(560, 720);
        PlatformServices services;
        services.directories = &directories;
        // window and directories are declared before engine, so both exist before it is built and
        // are destroyed after it.
        engine = std::make_unique<AppEngine>(&window, services);
        // The link and the handler are both in place before the entry point runs, so every call
        // the engine makes to the host from startup on lands in hostCalls.
        MethodChannel::link(host, engine->channel());
        host.setMethodCallHandler(
            [this](const MethodCall& call, const MethodChannel::Reply& reply) {
                // Each call is recorded before it is answered, including those that fall to the
                // default empty success.
                hostCalls << call;
                // Answering true to the accessibility check and "pasted" to a paste request gives
                // the engine a host that can paste.
                if (call.method == "clipboardCheckAccessibility")
                    reply(MethodResult::success(true));
                else if (call.method == "clipboardPaste")
                    reply(MethodResult::success(QStringLiteral("pasted")));
                else
                    reply(MethodResult::success());
            });
        // The assertion on rootItem confirms that the entry point loaded a QML scene before the
        // window is shown.
        ClipboardMainEntryPoint::run(*engine);
        ASSERT_TRUE(engine->rootItem());
        // Key clicks go to the active window, so the test waits for both exposure and activation
        // before any test sends keys.
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Resetting here destroys the engine first; by member order alone, host (declared after
    // engine) would be destroyed before it.
    void TearDown() override { engine.reset(); }

    ClipboardHistoryController& controller() {
        // The controller is looked up in the engine's service registry on each call rather than
        // cached.
        return engine->services().find<ClipboardHistoryController>();
    }

    void capture(QVariantMap event) {
        // Dating the copy 90 seconds back makes every card's age read "1m ago".
        event.insert("copiedAtEpochMs", QDateTime::currentMSecsSinceEpoch() - 90'000);
        // Only a missing key defaults to "Editor". A given value, even an empty one, is kept,
        // which is how the URL card comes to read "Unknown".
        event.insert("sourceAppName", event.value("sourceAppName", "Editor"));
        event.insert("sourceAppBundleId", "editor");
        bool answered = false;
        // The reply only shows the host call was answered. The wait on capturesSettled then covers
        // the engine's own asynchronous storing of the entry.
        host.invokeMethod("clipboardEntryCaptured", event,
                          [&](const MethodResult&) { answered = true; });
        ASSERT_TRUE(waitUntil([&] { return answered; }));
        ASSERT_TRUE(waitFor(controller().capturesSettled()));
    }

    // The host shows the panel.
    void show() {
        // The call carries no arguments and waits for no reply; waiting for a drawn frame is what
        // lets texts() see the panel's new content.
        host.invokeMethod("clipboardPanelShown");
        ASSERT_TRUE(waitUntil([&] { return nextFrame(); }));
    }

    // Runs until the window has drawn one more frame.
    bool nextFrame() {
        // The connection removes itself after the first swap, and update() asks for a frame even
        // when nothing changed, so a swap comes without other changes.
        bool swapped = false;
        QObject::connect(
            &window, &QQuickWindow::frameSwapped, &window, [&] { swapped = true; },
            Qt::SingleShotConnection);
        window.update();
        return waitUntil([&] { return swapped; }, 10000);
    }

    QStringList texts() {
        QStringList out;
        collectTexts(engine->rootItem(), out);
        return out;
    }

    // Recorded host calls are reduced to the arguments of clipboardUpdateCardFrames, in the order
    // they were sent.
    QList<QVariantMap> frameReports() const {
        QList<QVariantMap> reports;
        for (const MethodCall& call : hostCalls) {
            if (call.method == "clipboardUpdateCardFrames")
                reports << call.arguments.toMap();
        }
        return reports;
    }

    QString writeImage(const QString& name, QSize size) {
        // The blobs folder lies under the temporary app data directory, so written images go away
        // with it.
        QDir().mkpath(directories.appDataDir() + "/blobs");
        const QString path = directories.appDataDir() + "/blobs/" + name;
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(path);
        return path;
    }

    TempAppDirectories directories;
    QQuickWindow window;
    std::unique_ptr<AppEngine> engine;
    MethodChannel host{MenuChannelRouter::kChannelName};
    QList<MethodCall> hostCalls;
};

} // namespace

TEST_F(ClipboardPanelScreenTest, CardsShowEachKindAndTheEmptyStatesTheirTexts) {
    show();
    EXPECT_TRUE(texts().contains("Clipboard history is empty"));
    EXPECT_TRUE(texts().contains("Copied text, links and images show up here"));

    // Meta lines read source, age and size. byteSize 2048 is 2048 / 1024 = "2.0 KB". 1500000 /
    // 1048576 ≈ 1.43 gives "1.4 MB". The URL, with no byteSize, shows its 21 characters as "21 B".
    capture({{"type", "file"}, {"filePath", "/home/u/report.pdf"}, {"byteSize", qint64(2048)}});
    capture({{"type", "image"},
             {"imageBlobPath", writeImage("big.png", {640, 480})},
             {"thumbnailPath", writeImage("thumb.png", {120, 90})},
             {"byteSize", qint64(1500000)}});
    capture({{"type", "url"}, {"text", "https://example.org/a"}, {"sourceAppName", ""}});
    capture({{"type", "text"}, {"text", "<b>not bold</b>"}});
    // The panel is shown again so that it redraws with the four new entries; "4" in the expected
    // list is the header's count.
    show();
    const QStringList shown = texts();
    for (const char* expected :
         {"Clipboard history", "4", "<b>not bold</b>", "https://example.org/a", "report.pdf",
          "Editor  ·  1m ago  ·  2.0 KB", "Unknown  ·  1m ago  ·  21 B",
          "Editor  ·  1m ago  ·  1.4 MB"})
        EXPECT_TRUE(shown.contains(expected)) << expected << "\n" << shown.join("|").toStdString();
    // The plain text stays plain: no rich-text guess turns the tags into formatting.
    const auto cards = allItems(engine->rootItem());
    // The Text item holding the tagged string is found among all items, shown or not.
    const auto tagged = std::find_if(cards.begin(), cards.end(), [](QQuickItem* item) {
        return item->inherits("QQuickText") && item->property("text") == "<b>not bold</b>";
    });
    ASSERT_NE(tagged, cards.end());
    // With Text's AutoText format the tags would be read as markup; PlainText keeps them as
    // characters.
    EXPECT_EQ((*tagged)->property("textFormat").toInt(), int(Qt::PlainText));
    // The image card shows its thumbnail, decoded small.
    EXPECT_TRUE(waitUntil([&] {
        const auto items = allItems(engine->rootItem());
        // In QML's Image status enum, 1 is Ready, and the loaded source must be the thumbnail
        // rather than the 640 × 480 blob.
        return std::any_of(items.begin(), items.end(), [](QQuickItem* item) {
            return item->inherits("QQuickImage") && item->property("status").toInt() == 1 &&
                   item->property("source").toUrl().fileName() == "thumb.png";
        });
    }));

    // A query that matches nothing turns the header count to "0" and replaces the cards with the
    // search's empty state.
    controller().setSearchQuery("zzz");
    // The controller's change reaches the screen only once a frame has been drawn.
    ASSERT_TRUE(nextFrame());
    EXPECT_TRUE(texts().contains("No results for \"zzz\""));
    EXPECT_TRUE(texts().contains("Try a different search"));
    EXPECT_TRUE(texts().contains("0"));
}

TEST_F(ClipboardPanelScreenTest, TheKeyboardWalksTheListAndItsSubMenu) {
    for (const char* text : {"third", "second", "first"})
        capture({{"type", "text"}, {"text", text}});
    show();
    // The selection starts on index 0 once shown, so one Down leads to 1.
    QTest::keyClick(&window, Qt::Key_Down);
    EXPECT_EQ(controller().selectedIndex(), 1);
    // Return on an entry opens its sub-menu rather than pasting; the final check confirms no
    // clipboardPaste reached the host.
    QTest::keyClick(&window, Qt::Key_Return);
    ASSERT_TRUE(controller().list().isSubMenuOpen());
    ASSERT_TRUE(nextFrame());
    EXPECT_TRUE(texts().contains("Paste as plain text"));
    QTest::keyClick(&window, Qt::Key_Down);
    QTest::keyClick(&window, Qt::Key_Down); // "Delete"
    QTest::keyClick(&window, Qt::Key_Return);
    // Deletion finishes asynchronously, hence the wait on the list's size rather than a direct
    // check.
    ASSERT_TRUE(waitUntil([&] { return controller().list().entries().size() == 2; }));
    EXPECT_FALSE(controller().list().isSubMenuOpen());

    // S goes to the search field, where letters are typed, not taken as keys.
    QTest::keyClick(&window, Qt::Key_S);
    // keyClick with a char sends that letter as typed text, which the search field takes as input.
    for (char c : {'t', 'h', 'i'})
        QTest::keyClick(&window, c);
    EXPECT_EQ(controller().searchQuery(), "thi");
    QTest::keyClick(&window, Qt::Key_Escape); // back to the list
    QTest::keyClick(&window, Qt::Key_Escape); // empties the query
    EXPECT_EQ(controller().searchQuery(), "");
    // A frame is awaited so the unfiltered list, with "first" among it, is drawn again before
    // reading texts.
    ASSERT_TRUE(nextFrame());
    EXPECT_TRUE(texts().contains("first"));
    QTest::keyClick(&window, Qt::Key_Up); // at the first entry: into the search field
    QTest::keyClick(&window, 'o');
    EXPECT_EQ(controller().searchQuery(), "o");
    // Over the whole walk, neither Return nor Delete made the engine ask the host to paste.
    EXPECT_FALSE(std::any_of(hostCalls.begin(), hostCalls.end(),
                             [](const MethodCall& c) { return c.method == "clipboardPaste"; }));
}

TEST_F(ClipboardPanelScreenTest, CardFramesGoToTheHostAtMostOnceAFrame) {
    test::SteppedAnimationDriver animations;
    // With the stepped driver, animations advance only when run is called, so the scroll's
    // progress does not depend on wall-clock time.
    animations.install();
    // Thirty entries are more than fit in the list, so moving down makes it scroll.
    for (int i = 0; i < 30; ++i)
        capture({{"type", "text"}, {"text", QString("entry %1").arg(i)}});
    show();
    ASSERT_TRUE(nextFrame());
    // Calls from before the presses are dropped; only the show's own report may still arrive after
    // this.
    hostCalls.clear();
    int frames = 0;
    // This counter stays connected, so it also counts the swaps awaited inside nextFrame.
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { ++frames; });
    // Holding ↓: twelve requests before the next frame, sent without a turn of the event loop
    // between them.
    for (int i = 0; i < 12; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
        // sendEvent delivers at once, so all twelve presses land before any frame can be drawn.
        QCoreApplication::sendEvent(&window, &press);
        QCoreApplication::sendEvent(&window, &release);
    }
    animations.run(400); // the scroll's animation runs its course
    ASSERT_TRUE(nextFrame());
    const QList<QVariantMap> reports = frameReports();
    ASSERT_GE(reports.size(), 1);
    EXPECT_LE(reports.size(), frames + 1); // the show's own report may still be on its way
    // Fewer reports than presses shows the twelve requests were merged instead of sent one per
    // press.
    EXPECT_LT(reports.size(), 12);

    const QVariantMap report = reports.last();
    EXPECT_EQ(report.value("cornerRadius"), 14.0);
    const QVariantList rects = report.value("rects").toList();
    ASSERT_EQ(rects.size(), 3); // header, search field, list
    // top holds the bottom edge of the previous rect; each rect must start at or below it, so they
    // run top to bottom without overlapping.
    double top = 0;
    for (const QVariant& value : rects) {
        const QVariantMap rect = value.toMap();
        // A 16-pixel margin on each side of the 560-wide window leaves 560 − 2 × 16 = 528.
        EXPECT_EQ(rect.value("x").toDouble(), 16.0);
        EXPECT_EQ(rect.value("w").toDouble(), 528.0);
        EXPECT_GE(rect.value("y").toDouble(), top);
        top = rect.value("y").toDouble() + rect.value("h").toDouble();
    }
    EXPECT_EQ(rects[0].toMap().value("y").toDouble(), 16.0);
    EXPECT_EQ(top, 704.0); // the list ends 16 pixels above the bottom edge

    hostCalls.clear();
    // With nothing matching, the list is replaced by the empty-state card.
    controller().setSearchQuery("nothing matches");
    animations.run(400);
    ASSERT_TRUE(nextFrame());
    ASSERT_TRUE(nextFrame());
    ASSERT_FALSE(frameReports().isEmpty());
    const QVariantList emptyRects = frameReports().last().value("rects").toList();
    ASSERT_EQ(emptyRects.size(), 3); // the empty-state card takes the list's place
    // The empty-state card ends above 704, so it is shorter than the list whose place it takes.
    EXPECT_LT(emptyRects[2].toMap().value("y").toDouble() +
                  emptyRects[2].toMap().value("h").toDouble(),
              704.0);
}

TEST(ClipboardHistorySingletonTest, TwoEnginesSeeTheirOwnControllerThroughOneQmlType) {
    TempAppDirectories first, second;
    std::unique_ptr<AppEngine> engines[2];
    int i = 0;
    for (TempAppDirectories* directories : {&first, &second}) {
        PlatformServices services;
        services.directories = directories;
        // No window is given; resolving the QML singleton needs no scene.
        engines[i] = std::make_unique<AppEngine>(nullptr, services);
        ClipboardMainEntryPoint::run(*engines[i]);
        ++i;
    }
    for (auto& engine : engines) {
        QQmlComponent component(&engine->qml());
        // The probe binds the singleton type to a property, so reading it back shows which
        // controller instance this engine's QML resolves.
        component.setData("import QtQml\nimport Zorvik\nQtObject {\n"
                          "  property var controller: ClipboardHistoryController\n}\n",
                          QUrl("qrc:/probe.qml"));
        std::unique_ptr<QObject> probe(component.create());
        ASSERT_TRUE(probe) << component.errorString().toStdString();
        EXPECT_EQ(probe->property("controller").value<QObject*>(),
                  &engine->services().find<ClipboardHistoryController>());
    }
    EXPECT_NE(&engines[0]->services().find<ClipboardHistoryController>(),
              &engines[1]->services().find<ClipboardHistoryController>());
}
