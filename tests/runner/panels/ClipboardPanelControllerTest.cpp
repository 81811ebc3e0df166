#include "runner/panels/ClipboardPanelController.h"

#include "platform/fake/FakeFrontmostApplication.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeSyntheticKeys.h"
#include "platform/fake/FakeWindowActivation.h"
#include "platform/fake/RecordingFileManager.h"
#include "platform/fake/RecordingUrlOpener.h"
#include "platform/fake/TempAppDirectories.h"
#include "runner/clipboard/ClipboardMonitor.h"
#include "runner/paste/PasteBack.h"
#include "runner/paste/PasteTarget.h"
#include "runner/quicklook/QuickLookCoordinator.h"
#include "runner/quicklook/QuickLookWindow.h"
#include "runner/windows/EngineHost.h"
#include "support/FutureWait.h"
#include "support/ManualClock.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace zorvik;

namespace {

// The panel's host side with fakes for the machine; its methods are called as the engine's
// channel would.
class ClipboardPanelControllerTest : public ::testing::Test {
protected:
    ClipboardPanelControllerTest() {
        platform.directories = &directories;
        platform.pasteboard = &pasteboard;
        platform.urlOpener = &opener;
        controller = std::make_unique<ClipboardPanelController>(ClipboardPanelController::Services{
            platform, frontmost, activation, files, quickLook, pasteBack, pasteTarget, monitor});
    }

    std::optional<MethodResult> call(const QString& method, const QVariant& arguments = {}) {
        std::optional<MethodResult> result;
        const bool handled = controller->handle(MethodCall{method, arguments},
                                                [&](const MethodResult& r) { result = r; });
        return handled ? result : std::nullopt;
    }

    QString errorMessage(const QString& method, const QVariant& arguments) {
        const auto result = call(method, arguments);
        if (!result || !result->isError() || result->errorCode != "BAD_ARGS")
            return {};
        return result->errorMessage.toString();
    }

    TempAppDirectories directories;
    FakePasteboard pasteboard;
    FakePasteboard primary;
    RecordingUrlOpener opener;
    FakeFrontmostApplication frontmost;
    FakeWindowActivation activation;
    FakeSyntheticKeys keys;
    RecordingFileManager files;
    QuickLookCoordinator quickLook;
    test::ManualClock clock; // the monitor never polls
    ClipboardMonitor monitor{pasteboard, frontmost, directories.appDataDir(), clock};
    PasteTarget pasteTarget;
    PasteBack pasteBack{keys, activation, frontmost, {pasteboard, primary}, pasteTarget};
    PlatformServices platform;
    std::unique_ptr<ClipboardPanelController> controller;
};

} // namespace

TEST_F(ClipboardPanelControllerTest, ArgumentsOfTheWrongTypeGetTheBadArgsErrors) {
    const struct {
        const char* method;
        QVariant arguments;
        const char* message;
    } rows[] = {
        {"clipboardSetPasteboard", QVariantList{1, 2}, "clipboardSetPasteboard requiere un mapa"},
        {"clipboardPaste", QStringLiteral("x"), "clipboardPaste requiere un mapa"},
        {"clipboardShowInFinder", qint64(3), "clipboardShowInFinder requiere un String"},
        {"clipboardQuickLook", QVariantMap{}, "clipboardQuickLook requiere un String"},
        {"openUrl", qint64(1), "openUrl requiere una URL válida"},
        {"clipboardOpenUrl", QStringLiteral("not a url"), "openUrl requiere una URL válida"},
        {"clipboardOpenUrl", QStringLiteral("javascript:alert(1)"),
         "openUrl requiere una URL válida"},
        {"clipboardOpenUrl", QStringLiteral("file:///etc/passwd"),
         "openUrl requiere una URL válida"},
        {"clipboardOpenUrl", QStringLiteral("mailto:a@b.example"),
         "openUrl requiere una URL válida"},
    };
    pasteboard.writeText("kept");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.method);
        EXPECT_EQ(errorMessage(row.method, row.arguments), QString::fromUtf8(row.message));
    }
    EXPECT_EQ(pasteboard.text(), "kept");
    EXPECT_EQ(pasteboard.changeCount(), 1);
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_TRUE(files.revealed.isEmpty());
    EXPECT_FALSE(controller->quickLookActive());
}

TEST_F(ClipboardPanelControllerTest, WebLinksOpenAndFilesAreRevealed) {
    EXPECT_TRUE(call("clipboardOpenUrl", QStringLiteral("https://example.com/a?b=1"))->isSuccess());
    EXPECT_TRUE(call("openUrl", QStringLiteral("ftp://files.example.com/x"))->isSuccess());
    EXPECT_TRUE(call("clipboardShowInFinder", QStringLiteral("/tmp/report.pdf"))->isSuccess());
    EXPECT_EQ(opener.opened,
              (QList<QUrl>{QUrl("https://example.com/a?b=1"), QUrl("ftp://files.example.com/x")}));
    EXPECT_EQ(files.revealed, QStringList{"/tmp/report.pdf"});
    EXPECT_FALSE(call("quit"));
}

TEST_F(ClipboardPanelControllerTest, TrustFollowsTheKeystrokeChannel) {
    EXPECT_EQ(call("clipboardCheckAccessibility")->value, QVariant(true));
    keys.available = false;
    EXPECT_EQ(call("clipboardCheckAccessibility")->value, QVariant(false));
    EXPECT_EQ(call("clipboardPaste", QVariantMap{})->value, QVariant("notTrusted"));
}

TEST_F(ClipboardPanelControllerTest, EntriesGoBackOnThePasteboardAsOneMarkedChange) {
    QTemporaryDir dir;
    const QString png = dir.filePath("shot.png");
    QImage(40, 30, QImage::Format_RGB32).save(png);
    const QString broken = dir.filePath("broken.png");
    QFile(broken).open(QIODevice::WriteOnly);
    const QString gone = dir.filePath("gone.png");

    using Types = QStringList;
    const struct {
        const char* name;
        QVariantMap arguments;
        Types types; // empty: nothing to write, the pasteboard is left alone
        QByteArray text;
    } rows[] = {
        {"link",
         {{"type", "url"}, {"text", "https://a.example/x"}},
         {"text/plain", "text/uri-list"},
         "https://a.example/x"},
        {"linkAsPlainText",
         {{"type", "url"}, {"text", "https://a.example/x"}, {"plainText", true}},
         {"text/plain"},
         "https://a.example/x"},
        {"text", {{"text", "hello"}, {"filePath", qint64(4)}}, {"text/plain"}, "hello"},
        {"image", {{"type", "image"}, {"imageBlobPath", png}}, {"image/png"}, {}},
        {"imageAsPlainText",
         {{"type", "image"}, {"imageBlobPath", png}, {"text", "alt"}, {"plainText", true}},
         {"text/plain"},
         "alt"},
        {"undecodableImage",
         {{"type", "image"}, {"imageBlobPath", broken}, {"text", "alt"}},
         {"text/plain"},
         "alt"},
        {"deletedImageWithoutText", {{"type", "image"}, {"imageBlobPath", gone}}, {}, {}},
        {"file",
         {{"type", "file"}, {"filePath", "/tmp/a b.txt"}, {"plainText", true}},
         {"text/uri-list"},
         {}},
        {"fileWithoutPath", {{"type", "file"}, {"text", "a b.txt"}}, {"text/plain"}, "a b.txt"},
        {"textWithoutText", {{"type", "text"}}, {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        pasteboard.setContent({{"text/plain", "before"}});
        const qint64 before = pasteboard.changeCount();
        monitor.ignoreNextChangeCount.reset();
        const auto result = call("clipboardSetPasteboard", row.arguments);
        ASSERT_TRUE(result);
        if (row.types.isEmpty()) {
            EXPECT_TRUE(result->isError());
            EXPECT_EQ(pasteboard.changeCount(), before);
            EXPECT_EQ(pasteboard.text(), "before");
            EXPECT_FALSE(monitor.ignoreNextChangeCount);
            continue;
        }
        EXPECT_TRUE(result->isSuccess());
        EXPECT_TRUE(result->value.isNull());
        EXPECT_EQ(pasteboard.types(), row.types);
        EXPECT_EQ(pasteboard.data("text/plain"), row.text);
        EXPECT_EQ(pasteboard.changeCount(), before + 1);
        EXPECT_EQ(monitor.ignoreNextChangeCount, pasteboard.changeCount());
    }
    pasteboard.setContent({});
    call("clipboardSetPasteboard", QVariantMap{{"type", "file"}, {"filePath", "/tmp/a b.txt"}});
    EXPECT_EQ(pasteboard.uriList(), QStringList{"file:///tmp/a%20b.txt"});
}

TEST_F(ClipboardPanelControllerTest, AQuickLookPreviewKeepsThePanelUntilItCloses) {
    QTemporaryDir dir;
    const QString note = dir.filePath("note.txt");
    QFile file(note);
    file.open(QIODevice::WriteOnly);
    file.write("hello");
    file.close();

    QWindow other;
    other.show();
    controller->panel()->show();
    controller->panel()->requestActivate();
    ASSERT_TRUE(test::waitUntil([&] { return controller->panel()->isActive(); }));

    ASSERT_TRUE(call("clipboardQuickLook", note)->isSuccess());
    EXPECT_TRUE(controller->quickLookActive());
    ASSERT_TRUE(test::waitUntil([&] { return quickLook.window().isVisible(); }));
    other.requestActivate();
    ASSERT_TRUE(test::waitUntil([&] { return !controller->panel()->isActive(); }));
    EXPECT_TRUE(controller->panel()->isVisible());

    quickLook.window().hide(); // closed another way than by its keys
    EXPECT_FALSE(controller->quickLookActive());
    ASSERT_TRUE(test::waitUntil([&] { return controller->panel()->isActive(); }));

    other.requestActivate();
    ASSERT_TRUE(test::waitUntil([&] { return !controller->panel()->isVisible(); }));
}

// A panel shown before the main window's first frame builds its held view at once.
TEST_F(ClipboardPanelControllerTest, AHeldViewIsBuiltByTheFirstShow) {
    controller->holdView();
    ASSERT_TRUE(controller->initialize());
    EXPECT_FALSE(controller->engineHost()->isReady());
    controller->showPanel();
    EXPECT_TRUE(controller->engineHost()->isReady());
}

TEST_F(ClipboardPanelControllerTest, HidingThePanelGivesTheFocusBackToTheRememberedWindow) {
    frontmost.set(FrontmostApplicationInfo{0x400001, 4242, "Editor", "editor"});
    controller->showPanel();
    EXPECT_TRUE(controller->panel()->isVisible());
    EXPECT_EQ(controller->panel()->size(), QSize(560, 720));
    EXPECT_EQ(pasteTarget.application()->window, 0x400001u);

    EXPECT_TRUE(call("clipboardHidePanel")->isSuccess());
    EXPECT_FALSE(controller->panel()->isVisible());
    EXPECT_EQ(activation.requests, QList<quint32>{0x400001});
}
