/*
 * Exercises ClipboardHistoryController the way the panel and keyboard drive it: key routing by
 * focus and modifiers, the selection after deletes, and the paste flow through accessibility
 * checks and the host's answers. It also covers the arguments of the pasteboard write, sub-menu
 * navigation and its guards against acting on another entry, link opening, Escape unwinding and
 * focus moves. A RecordingView turns the controller's view signals into labels, hostCalls holds
 * what the scripted host received, and drain lets chains of database work and host replies finish
 * before assertions. The last tests cover MenuChannelClipboardBridge, which installs its capture
 * handler on the router lazily, and captures whose arguments are not a map.
 */
#include "ClipboardHistoryFixture.h"

#include "app/features/clipboard_history/data/MenuChannelClipboardBridge.h"
#include "app/features/clipboard_history/domain/CaptureClipboardEntry.h"
#include "app/features/clipboard_history/domain/ClipboardEvents.h"
#include "app/features/clipboard_history/domain/DeleteClipboardEntry.h"
#include "app/features/clipboard_history/domain/FilterClipboardEntries.h"
#include "app/features/clipboard_history/domain/ListClipboardEntries.h"
#include "app/features/clipboard_history/domain/NativeClipboardBridge.h"
#include "app/features/clipboard_history/domain/PasteClipboardEntry.h"

using namespace zorvik;
using namespace zorvik::test;

namespace {

// What the controller asked of the screen, in order.
struct RecordingView {
    // Labels in the order the signals arrived; tests clear it to look at a single action's
    // requests.
    QStringList calls;

    // Each signal appends its label, and the flag of scrollToSelectionRequested picks "scrollEnd"
    // or "scrollStart".
    void attach(ClipboardHistoryController& c) {
        using C = ClipboardHistoryController;
        QObject::connect(&c, &C::focusListRequested, [this] { calls << "focusList"; });
        QObject::connect(&c, &C::focusSearchFieldRequested, [this] { calls << "focusSearch"; });
        QObject::connect(&c, &C::clearSearchFieldRequested, [this] { calls << "clearSearch"; });
        QObject::connect(&c, &C::scrollToSelectionRequested,
                         [this](bool atEnd) { calls << (atEnd ? "scrollEnd" : "scrollStart"); });
        QObject::connect(&c, &C::cardFramesReportRequested, [this] { calls << "report"; });
        QObject::connect(&c, &C::panelShown, [this] { calls << "panelShown"; });
    }
};

// The toasts of a paste, in the words the user reads.
const QString kAccessibilityNeeded = QString::fromUtf8(
    "Accessibility permission needed. Enable it in System Settings → Privacy & Security → "
    "Accessibility.");
const QString kAccessibilityRevoked =
    "Accessibility permission was revoked. Re-enable it in System Settings.";
const QString kPasteFailed = "Paste failed. Please try again.";

// Field order is key, command, repeat, search focused; this helper leaves repeat false.
ClipboardKeyEvent key(ClipboardKey k, bool command = false, bool searchFocused = false) {
    return {k, command, false, searchFocused};
}

class ClipboardHistoryControllerTest : public ClipboardHistoryFixture {
protected:
    RecordingView view;

    void SetUp() override {
        ClipboardHistoryFixture::SetUp();
        // Attached after the base SetUp, because controller() resolves the controller that the
        // base SetUp's binding registers.
        view.attach(controller());
    }

    // Lets what the keyboard model started run to its end, without waiting in real time: each
    // round lets the database finish what it was asked so far, then the event loop what its
    // answers started (host calls and their replies), for chains a few steps long.
    void drain() {
        AppDatabase& database = engine->services().find<AppDatabase>();
        for (int round = 0; round < 5; ++round) {
            // ASSERT_TRUE in a void helper returns from drain on the first timeout, leaving the
            // later rounds unrun.
            ASSERT_TRUE(waitFor(database.read([](DatabaseConnection&) {})));
            runQueuedEvents();
        }
    }
};

} // namespace

TEST_F(ClipboardHistoryControllerTest, WithAnEmptyHistoryKeysChangeNothing) {
    for (ClipboardKey k :
         {ClipboardKey::down, ClipboardKey::enter, ClipboardKey::o, ClipboardKey::p,
          ClipboardKey::f, ClipboardKey::space, ClipboardKey::forwardDelete, ClipboardKey::right})
        EXPECT_TRUE(controller().handleKey(key(k)));
    drain();
    EXPECT_EQ(controller().selectedIndex(), 0);
    EXPECT_FALSE(controller().list().isSubMenuOpen());
    EXPECT_TRUE(hostCalls.isEmpty()) << hostMethods().join(",").toStdString();
}

TEST_F(ClipboardHistoryControllerTest, KeysAreRoutedByFocusAndModifiers) {
    // One entry, so a key that did act would have something to act on.
    captureText("one");
    const struct {
        const char* name;
        ClipboardKeyEvent event;
        bool handled;
    } cases[] = {
        {"letters go to the search field", key(ClipboardKey::o, false, true), false},
        {"→ moves the caret in the field", key(ClipboardKey::right, false, true), false},
        {"↑ in the field does nothing but is taken", key(ClipboardKey::up, false, true), true},
        {"⌘P is not bound", key(ClipboardKey::p, true), false},
        {"⌘F is not bound", key(ClipboardKey::f, true), false},
        {"⌘S is not bound", key(ClipboardKey::s, true), false},
        {"a repeated letter does nothing", {ClipboardKey::s, false, true, false}, false},
        {"other keys are ignored", key(ClipboardKey::other), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(controller().handleKey(c.event), c.handled) << c.name;
    drain();
    // A paste would have asked for the accessibility permission first.
    EXPECT_TRUE(hostCalls.isEmpty()) << hostMethods().join(",").toStdString();
}

TEST_F(ClipboardHistoryControllerTest, DeletingKeepsTheSelectionOnItsPosition) {
    // Newest first: newest, middle, oldest.
    captureText("oldest");
    captureText("middle");
    captureText("newest");
    controller().list().selectNext();
    // Two steps down put the selection on index 2, the oldest entry.
    controller().list().selectNext();
    // Deleting the last entry leaves two, and the selection moves to index 1, the new last
    // position.
    settle(controller().activateSubAction(ClipboardSubAction::delete_));
    EXPECT_EQ(texts(), (QStringList{"newest", "middle"}));
    EXPECT_EQ(controller().selectedIndex(), 1);
    settle(controller().activateSubAction(ClipboardSubAction::delete_));
    // Two more deletes empty the list, and the selection rests at 0.
    settle(controller().activateSubAction(ClipboardSubAction::delete_));
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_EQ(controller().selectedIndex(), 0);
}

TEST_F(ClipboardHistoryControllerTest, PasteWithoutAccessibilityNeverTouchesThePasteboard) {
    ClipboardHistoryController& controller = this->controller();
    captureText("secret");
    settle(controller.onPanelShown());

    accessibilityAnswer = QVariant(); // null counts as not trusted
    // Without the permission, paste shows a warning and asks the host for it instead of writing
    // the pasteboard.
    settle(controller.activateSubAction(ClipboardSubAction::paste));
    EXPECT_EQ(toasts->shown, (RecordingToastService::Shown{{"warning", kAccessibilityNeeded}}));
    EXPECT_TRUE(hostMethods().filter("clipboardSetPasteboard").isEmpty());
    EXPECT_TRUE(hostMethods().contains("clipboardRequestAccessibility"));

    // Host answers to clipboardPaste and their effect: "pasted" and "copiedOnly" close the panel,
    // "notTrusted" warns that the permission was revoked, and an unknown word (matched
    // case-sensitively, as "PASTED" shows) or a null answer fails with an error.
    const struct {
        QVariant answer;
        bool closes;
        RecordingToastService::Shown toasts;
    } outcomes[] = {
        {"pasted", true, {}},
        {"copiedOnly", true, {}},
        {"notTrusted", false, {{"warning", kAccessibilityRevoked}}},
        {"PASTED", false, {{"error", kPasteFailed}}},
        {QVariant(), false, {{"error", kPasteFailed}}},
    };
    accessibilityAnswer = true;
    for (const auto& o : outcomes) {
        // Cleared for each outcome, so the three calls start at index 0 every time.
        hostCalls.clear();
        toasts->shown.clear();
        pasteAnswer = o.answer;
        settle(controller.activateSubAction(ClipboardSubAction::pastePlain));
        const QStringList methods = hostMethods();
        ASSERT_GE(methods.size(), 3) << o.answer.toString().toStdString();
        // Each paste checks accessibility first, then writes the pasteboard, then pastes.
        EXPECT_EQ(methods.mid(0, 3), (QStringList{"clipboardCheckAccessibility",
                                                  "clipboardSetPasteboard", "clipboardPaste"}));
        // hostCalls[1] is the pasteboard write; pastePlain sets its plainText flag.
        EXPECT_EQ(hostCalls[1].arguments.toMap().value("plainText"), true);
        EXPECT_EQ(methods.contains("clipboardHidePanel"), o.closes)
            << o.answer.toString().toStdString();
        EXPECT_EQ(toasts->shown, o.toasts);
    }

    // The host had nothing to write: the paste stops there, and says so.
    hostCalls.clear();
    toasts->shown.clear();
    // The host answers the write with an error, so no clipboardPaste follows it.
    setPasteboardFails = true;
    settle(controller.activateSubAction(ClipboardSubAction::paste));
    EXPECT_EQ(hostMethods(),
              (QStringList{"clipboardCheckAccessibility", "clipboardSetPasteboard"}));
    EXPECT_EQ(toasts->shown, (RecordingToastService::Shown{{"error", kPasteFailed}}));
}

TEST_F(ClipboardHistoryControllerTest, ThePasteboardGetsTheEntryAsTheHostExpects) {
    const QString blob = writeFile("clipboard_blobs/pic.png");
    // An image that also has a caption; the payload is still typed by the image.
    capture({{"type", "image"}, {"imageBlobPath", blob}, {"text", "caption"}});
    settle(controller().onPanelShown());
    settle(controller().activateSubAction(ClipboardSubAction::paste));
    const auto set = std::find_if(hostCalls.begin(), hostCalls.end(), [](const MethodCall& c) {
        return c.method == "clipboardSetPasteboard";
    });
    ASSERT_NE(set, hostCalls.end());
    const QVariantMap args = set->arguments.toMap();
    EXPECT_EQ(args.value("type"), "image");
    EXPECT_EQ(args.value("imageBlobPath"), blob);
    // value() gives an invalid QVariant whether filePath is absent or null, so the test accepts
    // either.
    EXPECT_FALSE(args.value("filePath").isValid());
    EXPECT_EQ(args.value("plainText"), false);
    EXPECT_FALSE(args.contains("thumbnailPath"));
    // Exactly five keys reach the host, and the thumbnail path is not one of them.
    EXPECT_EQ(args.size(), 5);
}

TEST_F(ClipboardHistoryControllerTest, AnImageSubMenuWalksDownIntoTheNextEntry) {
    captureText("older text");
    // The image is captured last, so it is the newest and selected, with the older text below it.
    capture({{"type", "image"}, {"imageBlobPath", writeFile("clipboard_blobs/p.png")}});
    settle(controller().onPanelShown());
    // → opens the image's sub-menu at its first option.
    controller().handleKey(key(ClipboardKey::right));
    ASSERT_TRUE(controller().list().isSubMenuOpen());
    controller().handleKey(key(ClipboardKey::down)); // Quick Look
    controller().handleKey(key(ClipboardKey::down)); // Delete
    EXPECT_EQ(controller().subMenuIndex(), 2);
    // ↓ on the last option closes the sub-menu and moves the selection to the next card, index 1.
    controller().handleKey(key(ClipboardKey::down));
    EXPECT_FALSE(controller().list().isSubMenuOpen());
    EXPECT_EQ(controller().selectedIndex(), 1);
}

TEST_F(ClipboardHistoryControllerTest, TheSubMenuNeverRunsAnotherEntrysAction) {
    // Newest first: "keep me", then the link.
    captureText("https://example.org/page");
    captureText("keep me");
    settle(controller().onPanelShown());
    // The query leaves only the link visible, so the link is the entry the sub-menu opens on.
    controller().setSearchQuery("example");
    controller().list().openSubMenu();
    controller().list().subMenuNext();
    controller().list().subMenuNext(); // "Open URL" of the link
    // Changing the query closes the sub-menu, so its "Open URL" option cannot run against the
    // entry now selected.
    controller().setSearchQuery("");   // typing moves the selection to "keep me"
    EXPECT_FALSE(controller().list().isSubMenuOpen());

    controller().list().openSubMenu();
    controller().list().subMenuNext();
    controller().list().subMenuNext(); // "Delete" of "keep me"
    // A new capture closes the open sub-menu, so the Delete chosen for "keep me" is dropped.
    captureText("a new copy arrives"); // shifts the list under the open sub-menu
    EXPECT_FALSE(controller().list().isSubMenuOpen());
    // With no sub-menu open, ↵ does not run that Delete: after draining, all three entries remain.
    controller().handleKey(key(ClipboardKey::enter));
    drain();
    EXPECT_EQ(texts(), (QStringList{"a new copy arrives", "keep me", "https://example.org/page"}));
}

TEST_F(ClipboardHistoryControllerTest, OnlyWebLinksAreOpened) {
    // Stored as a url entry, but its scheme is not a web one, so nothing is sent to the host to
    // open.
    capture({{"type", "url"}, {"text", "javascript:alert(1)"}});
    settle(controller().onPanelShown());
    settle(controller().activateSubAction(ClipboardSubAction::openUrl));
    EXPECT_TRUE(hostMethods().filter("clipboardOpenUrl").isEmpty());
    captureText("https://example.org");
    settle(controller().onPanelShown());
    settle(controller().activateSubAction(ClipboardSubAction::openUrl));
    // The web link, now the newest entry, is opened exactly once.
    EXPECT_EQ(hostMethods().filter("clipboardOpenUrl").size(), 1);
}

TEST_F(ClipboardHistoryControllerTest, EscapeUnwindsSubMenuThenQueryThenThePanel) {
    captureText("alpha");
    settle(controller().onPanelShown());
    controller().setSearchQuery("al");
    controller().list().openSubMenu();
    // Each Escape unwinds one layer, and the first one closes the sub-menu.
    controller().handleKey(key(ClipboardKey::escape));
    EXPECT_FALSE(controller().list().isSubMenuOpen());
    // The second clears the query and asks the view to clear the field, leaving the panel open.
    controller().handleKey(key(ClipboardKey::escape));
    EXPECT_EQ(controller().searchQuery(), "");
    EXPECT_TRUE(view.calls.contains("clearSearch"));
    EXPECT_TRUE(hostMethods().filter("clipboardHidePanel").isEmpty());
    // The third closes the panel; the hide request shows up among the host calls after drain lets
    // it through.
    controller().handleKey(key(ClipboardKey::escape));
    drain();
    EXPECT_EQ(hostMethods().filter("clipboardHidePanel").size(), 1);
}

TEST_F(ClipboardHistoryControllerTest, DownFromTheSearchFieldSelectsTheFirstVisibleCard) {
    // Listed newest first: d, c, b, a.
    for (const char* t : {"a", "b", "c", "d"})
        captureText(t);
    settle(controller().onPanelShown());
    // Drops what showing the panel asked for, so only this key's requests are checked.
    view.calls.clear();
    // As if the view reported index 2 as the first card fully on screen.
    controller().setFirstFullyVisibleIndex(2);
    controller().handleKey(key(ClipboardKey::down, false, true));
    EXPECT_EQ(controller().selectedIndex(), 2);
    // Focus moves to the list first, then the view scrolls the selection into view from the start.
    EXPECT_EQ(view.calls.mid(0, 2), (QStringList{"focusList", "scrollStart"}));
}

TEST_F(ClipboardHistoryControllerTest, TheBridgeInstallsItsCaptureHandlerOnlyOnFirstRead) {
    MenuChannelRouter& router = MenuChannelRouter::instance(*engine);
    // The binding has already installed a handler here; removing it lets the test see when the
    // bridge installs its own.
    router.removeHandler("clipboardEntryCaptured");
    MenuChannelClipboardBridge bridge(router);
    // Constructing the bridge installs nothing.
    EXPECT_FALSE(router.hasHandler("clipboardEntryCaptured"));
    int bridged = 0;
    // changes() is read here for the first time, and that read installs the handler.
    QObject::connect(&bridge.changes(), &ClipboardEvents::captured, [&] { ++bridged; });
    EXPECT_TRUE(router.hasHandler("clipboardEntryCaptured"));

    // A second read installs nothing: a handler put in place meanwhile stays.
    int replaced = 0;
    router.addHandler("clipboardEntryCaptured", [&](const MethodCall&) {
        ++replaced;
        return QtFuture::makeReadyFuture();
    });
    // The second read leaves the replacement handler in place.
    bridge.changes();
    bool answered = false;
    host.invokeMethod("clipboardEntryCaptured",
                      QVariantMap{{"type", "text"}, {"copiedAtEpochMs", 1}},
                      [&](const MethodResult&) { answered = true; });
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    // The host's capture reached the replacement, not the bridge, so no captured signal was
    // emitted.
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(bridged, 0);
}

TEST_F(ClipboardHistoryControllerTest, CaptureCallsWhoseArgumentsAreNoMapAreIgnored) {
    // A list and a null each get a success reply, and nothing is stored from them.
    for (const QVariant& args : {QVariant(QVariantList{1}), QVariant()}) {
        bool answered = false;
        host.invokeMethod("clipboardEntryCaptured", args, [&](const MethodResult& r) {
            EXPECT_TRUE(r.isSuccess());
            answered = true;
        });
        ASSERT_TRUE(waitUntil([&] { return answered; }));
    }
    // A well-formed capture still works afterwards, and the list holds only that entry.
    captureText("stored");
    EXPECT_EQ(texts(), (QStringList{"stored"}));
}
