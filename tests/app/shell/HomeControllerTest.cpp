#include "support/MainPageRig.h"

#include "app/common/keyboard/KeyPress.h"

#include "support/QStringPrinter.h"

#include <QKeyEvent>
#include <QQmlComponent>
#include <QQuickItem>
#include <gtest/gtest.h>

using namespace zorvik;
using zorvik::test::MainPageRig;
using zorvik::test::waitUntil;
using Phase = KeyPress::Phase;

namespace {

constexpr Qt::KeyboardModifiers kCmd = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kCmdShift = Qt::ControlModifier | Qt::ShiftModifier;

// A rig on the search page with three notes found and, when asked, the first one focused.
void onSearchPage(MainPageRig& rig, bool focused, bool overview = false) {
    for (const char* title : {"alpha one", "alpha two", "alpha three"})
        rig.addNote(title, "text", QString("# ") + title);
    rig.command(Qt::Key_F);
    rig.typeQuery("alpha");
    if (focused)
        rig.focus().focusNoteByIndex(0);
    if (overview)
        rig.focus().showFocusedNoteOverview();
    rig.events.clear();
}

} // namespace

TEST(HomeControllerTest, KeysBecomeEventsByPageAndState) {
    enum Page { editor, searchPage, focusedCard, overviewOpen };
    struct Case {
        const char* name;
        Page page;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool handled;
        QStringList events;
    };
    const QList<Case> cases = {
        {"⌘K opens the editor", searchPage, Qt::Key_K, kCmd, true, {"FocusTextField"}},
        {"⌘F opens the search", editor, Qt::Key_F, kCmd, true, {"FocusTextField"}},
        {"⌘S saves in the editor", editor, Qt::Key_S, kCmd, true, {"SaveNote"}},
        {"⌘S does nothing on the search page", searchPage, Qt::Key_S, kCmd, false, {}},
        {"⌘T toggles the mode on the search page",
         searchPage,
         Qt::Key_T,
         kCmd,
         true,
         {"ToggleSearchMode"}},
        {"⌘T does nothing in the editor", editor, Qt::Key_T, kCmd, false, {}},
        {"⌘Esc cancels editing", editor, Qt::Key_Escape, kCmd, true, {"CancelEditNote"}},
        {"⌘Esc without overview cancels too",
         searchPage,
         Qt::Key_Escape,
         kCmd,
         true,
         {"CancelEditNote"}},
        {"⌘Esc closes the overview", overviewOpen, Qt::Key_Escape, kCmd, true, {"CloseOverview"}},
        // The search page answers the edit event with two more once it has read the note's raw
        // text from the store.
        {"Enter edits the focused card",
         focusedCard,
         Qt::Key_Return,
         {},
         true,
         {"EditFocusedNote", "LoadNoteForEdit", "FocusTextField"}},
        {"Enter without a focused card goes to the field",
         searchPage,
         Qt::Key_Return,
         {},
         false,
         {}},
        {"Enter in the editor is a new line", editor, Qt::Key_Return, {}, false, {}},
        {"⌘⇧⌫ deletes all, on any page",
         editor,
         Qt::Key_Backspace,
         kCmdShift,
         true,
         {"DeleteAllNotes"}},
        {"⌘⇧E exports all", editor, Qt::Key_E, kCmdShift, true, {"ExportAllNotes"}},
        {"⌘⇧I imports", searchPage, Qt::Key_I, kCmdShift, true, {"ImportNotes"}},
        {"⌘1 focuses the first card", searchPage, Qt::Key_1, kCmd, true, {"FocusNoteByIndex"}},
        {"⌘0 focuses the tenth card", searchPage, Qt::Key_0, kCmd, true, {"FocusNoteByIndex"}},
        {"⌘1 in the editor goes to the field", editor, Qt::Key_1, kCmd, false, {}},
        {"⌘E exports the focused note", focusedCard, Qt::Key_E, kCmd, true, {"ExportFocusedNote"}},
        {"⌘O opens the overview", focusedCard, Qt::Key_O, kCmd, true, {"ShowNoteOverview"}},
        {"⌘⌫ in the editor deletes a word", editor, Qt::Key_Backspace, kCmd, false, {}},
        {"⌘C in the editor copies in the field", editor, Qt::Key_C, kCmd, false, {}},
        {"arrows scroll the grid", searchPage, Qt::Key_Down, {}, true, {}},
        {"arrows in the editor move the caret", editor, Qt::Key_Down, {}, false, {}},
        {"plain letters go to the field", searchPage, Qt::Key_A, {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainPageRig rig;
        if (c.page != editor)
            onSearchPage(rig, c.page != searchPage, c.page == overviewOpen);
        EXPECT_EQ(rig.key(c.key, c.modifiers), c.handled);
        rig.settle();
        EXPECT_EQ(rig.kinds(), c.events);
    }
}

TEST(HomeControllerTest, AHeldShortcutActsOnceAndItsRepeatsAreTaken) {
    struct Case {
        const char* name;
        bool searchPage;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    const QList<Case> cases = {
        {"⌘S saves once", false, Qt::Key_S, kCmd},
        {"⌘/ toggles the overlay once", false, Qt::Key_Slash, kCmd},
        {"⌘, opens the drawer once", false, Qt::Key_Comma, kCmd},
        {"⌘⇧E exports once", false, Qt::Key_E, kCmdShift},
        {"⌘F goes to the search once", false, Qt::Key_F, kCmd},
        {"⌘T toggles the mode once", true, Qt::Key_T, kCmd},
        {"⌘1 focuses once", true, Qt::Key_1, kCmd},
        {"⌘⇧I imports once", true, Qt::Key_I, kCmdShift},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainPageRig rig;
        if (c.searchPage)
            onSearchPage(rig, false);
        ASSERT_TRUE(rig.key(c.key, c.modifiers));
        const QStringList once = rig.kinds();
        const bool overlay = rig.bus().shortcutsOverlayVisible();
        const bool drawer = rig.bus().settingsDrawerVisible();
        const bool createMode = rig.home().createMode();
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(rig.key(c.key, c.modifiers, Phase::repeat));
        EXPECT_EQ(rig.kinds(), once);
        EXPECT_EQ(rig.bus().shortcutsOverlayVisible(), overlay);
        EXPECT_EQ(rig.bus().settingsDrawerVisible(), drawer);
        EXPECT_EQ(rig.home().createMode(), createMode);
    }
}

TEST(HomeControllerTest, PageSwitchesAndCardIndexesFollowTheKeys) {
    MainPageRig rig;
    EXPECT_TRUE(rig.home().createMode());
    rig.command(Qt::Key_F);
    EXPECT_FALSE(rig.home().createMode());
    ASSERT_EQ(rig.events.size(), 1);
    EXPECT_EQ(rig.events[0].target(), TextFieldTarget::searchNote);
    for (const auto& [key, index] : {std::pair{Qt::Key_1, 0}, {Qt::Key_9, 8}, {Qt::Key_0, 9}}) {
        rig.events.clear();
        rig.command(key);
        ASSERT_EQ(rig.events.size(), 1);
        EXPECT_EQ(rig.events[0].index(), index);
    }
    rig.command(Qt::Key_K);
    EXPECT_TRUE(rig.home().createMode());
}

TEST(HomeControllerTest, OverlaysToggleAndTheDrawerHidesTheOverlay) {
    MainPageRig rig;
    rig.command(Qt::Key_Slash);
    EXPECT_TRUE(rig.bus().shortcutsOverlayVisible());
    rig.command(Qt::Key_Comma);
    EXPECT_TRUE(rig.bus().settingsDrawerVisible());
    EXPECT_FALSE(rig.bus().shortcutsOverlayVisible());
    rig.command(Qt::Key_Slash);
    EXPECT_TRUE(rig.bus().shortcutsOverlayVisible());
    EXPECT_FALSE(rig.bus().settingsDrawerVisible());
    rig.command(Qt::Key_Slash);
    EXPECT_FALSE(rig.bus().shortcutsOverlayVisible());
}

TEST(HomeControllerTest, QuitNeedsASecondPressWithinTwoSeconds) {
    MainPageRig rig;
    auto quits = [&rig] {
        QCoreApplication::processEvents();
        return rig.hostCalls.count("quit");
    };
    EXPECT_TRUE(rig.command(Qt::Key_Q));
    EXPECT_TRUE(rig.home().quitConfirmationVisible());
    // Held keys repeat: a repeat is taken but never quits.
    EXPECT_TRUE(rig.key(Qt::Key_Q, kCmd, Phase::repeat));
    // Ctrl let go first: Q repeats on alone, still the same press.
    rig.key(Qt::Key_Q, Qt::NoModifier, Phase::repeat);
    EXPECT_TRUE(rig.home().quitConfirmationVisible());
    rig.key(Qt::Key_Control, kCmd);
    rig.key(Qt::Key_Shift, kCmd | Qt::ShiftModifier);
    EXPECT_TRUE(rig.home().quitConfirmationVisible()) << "modifier keys leave it armed";
    rig.command(Qt::Key_Q);
    EXPECT_TRUE(waitUntil([&] { return quits() == 1; }));
    EXPECT_FALSE(rig.home().quitConfirmationVisible());

    rig.command(Qt::Key_Q);
    rig.key(Qt::Key_A);
    EXPECT_FALSE(rig.home().quitConfirmationVisible()) << "any other key disarms";
    rig.command(Qt::Key_Q);
    rig.clock.advance(HomeController::kQuitWindow);
    EXPECT_FALSE(rig.home().quitConfirmationVisible()) << "the two seconds ran out";
    rig.command(Qt::Key_Q);
    EXPECT_TRUE(rig.home().quitConfirmationVisible());
    EXPECT_EQ(quits(), 1);
}

TEST(HomeControllerTest, HoldingCommandBackspaceDeletesTheFocusedNoteOnce) {
    MainPageRig rig;
    onSearchPage(rig, true);
    auto count = [&rig] { return rig.notes().allNotes().size(); };
    auto hold = [&rig](int ms) {
        rig.command(Qt::Key_Backspace);
        for (int t = 100; t <= ms; t += 100) {
            rig.key(Qt::Key_Backspace, kCmd, Phase::repeat);
            rig.clock.advance(std::chrono::milliseconds(100));
        }
        rig.settle();
    };

    hold(500);
    EXPECT_TRUE(rig.focus().deleteOverlayVisible());
    rig.key(Qt::Key_Backspace, kCmd, Phase::up);
    EXPECT_FALSE(rig.focus().deleteOverlayVisible());
    rig.clock.advance(std::chrono::milliseconds(1000));
    rig.settle();
    EXPECT_EQ(count(), 3) << "released at half a second";

    hold(2500);
    EXPECT_EQ(count(), 2) << "one deletion however long it is held";
    EXPECT_FALSE(rig.focus().deleteOverlayVisible());
    rig.key(Qt::Key_Backspace, kCmd, Phase::up);

    rig.focus().focusNoteByIndex(0);
    hold(1000);
    EXPECT_EQ(count(), 1) << "a new hold deletes the next note";

    rig.key(Qt::Key_Backspace, kCmd, Phase::up);
    hold(1000);
    EXPECT_EQ(count(), 1) << "no focused note, nothing to delete";
    EXPECT_FALSE(rig.focus().deleteOverlayVisible());
}

TEST(HomeControllerTest, AutoRepeatReleasesAreDroppedAndRepeatsMarked) {
    struct Case {
        QEvent::Type type;
        bool autoRepeat;
        std::optional<Phase> phase;
    };
    for (const Case& c :
         {Case{QEvent::KeyPress, false, Phase::down}, Case{QEvent::KeyPress, true, Phase::repeat},
          Case{QEvent::KeyRelease, true, std::nullopt},
          Case{QEvent::KeyRelease, false, Phase::up}}) {
        SCOPED_TRACE(int(c.type) * 10 + c.autoRepeat);
        const QKeyEvent event(c.type, Qt::Key_Backspace, Qt::ControlModifier, QString(),
                              c.autoRepeat);
        const std::optional<KeyPress> key = KeyPress::from(event);
        EXPECT_EQ(key.has_value(), c.phase.has_value());
        if (key && c.phase) {
            EXPECT_EQ(key->phase, *c.phase);
            EXPECT_TRUE(key->command());
        }
    }
}

TEST(HomeControllerTest, PasteGoesOverTheRememberedSelectionOrAtTheEnd) {
    MainPageRig rig;
    TextFieldState& field = *rig.editor().textField();
    rig.pasteboard.setContent({{"text/plain", "world"}});

    // The user selected "there" and went to the clipboard panel.
    field.setHasFocus(true);
    field.edited("hello there", 6, 11);
    field.setHasFocus(false);
    field.edited("hello there", -1, -1);
    rig.home()._pasteIntoEditor();
    EXPECT_EQ(field.value(), (TextFieldState::Value{"hello world", 11, 11}));

    // The text changed after the selection was taken: at the end.
    field.setHasFocus(true);
    field.edited("hello world", 0, 5);
    field.setHasFocus(false);
    field.edited("hello world!", 0, 5);
    rig.home()._pasteIntoEditor();
    EXPECT_EQ(field.text(), "hello world!world");
}

TEST(HomeControllerTest, PasteWithoutARememberedFieldGoesIntoThePageOnScreen) {
    MainPageRig rig;
    rig.pasteboard.setContent({{"text/plain", "pasted"}});
    rig.command(Qt::Key_F);
    rig.events.clear();
    rig.home()._pasteIntoEditor();
    EXPECT_EQ(rig.search().searchField()->text(), "pasted");
    EXPECT_EQ(rig.kinds(), QStringList{"FocusTextField"});
    EXPECT_EQ(rig.events[0].target(), TextFieldTarget::searchNote);
    EXPECT_EQ(rig.editor().textField()->text(), "");
}

TEST(HomeControllerTest, TheHostsCallsFindTheirHandlersAsSoonAsThePageIsBuilt) {
    MainPageRig rig;
    rig.events.clear();
    bool answered = false;
    rig.host.invokeMethod("exportAll", {}, [&](const MethodResult&) { answered = true; });
    EXPECT_TRUE(waitUntil([&] { return answered; }));
    answered = false;
    rig.host.invokeMethod("import", {}, [&](const MethodResult&) { answered = true; });
    EXPECT_TRUE(waitUntil([&] { return answered; }));
    EXPECT_EQ(rig.kinds(), (QStringList{"ExportAllNotes", "ImportNotes"}));
}

TEST(HomeControllerTest, TwoEnginesSeeTheirOwnControllersThroughOneQmlType) {
    MainPageRig first;
    MainPageRig second;
    auto seen = [](AppEngine& engine) {
        QQmlComponent component(&engine.qml());
        component.setData("import QtQml\nimport Zorvik\nQtObject {\n"
                          "  property var notes: NotesController\n"
                          "  property var home: HomeController\n}",
                          QUrl::fromLocalFile("/Probe.qml"));
        std::unique_ptr<QObject> probe(component.create());
        EXPECT_TRUE(probe) << component.errorString().toStdString();
        return probe ? std::pair{probe->property("notes").value<QObject*>(),
                                 probe->property("home").value<QObject*>()}
                     : std::pair<QObject*, QObject*>{};
    };
    const auto [notes1, home1] = seen(first.engine);
    const auto [notes2, home2] = seen(second.engine);
    EXPECT_EQ(notes1, &first.notes());
    EXPECT_EQ(notes2, &second.notes());
    EXPECT_EQ(home1, &first.home());
    EXPECT_EQ(home2, &second.home());
}

TEST(HomeControllerTest, TheWindowsViewLoadsAndItsKeysReachTheRulesBeforeTheField) {
    MainPageRig rig;
    QQuickItem* editor = rig.showWithFocusedEditor();
    ASSERT_TRUE(editor);
    rig.editor().textField()->setValue({"# Typed", 7, 7});
    QKeyEvent save(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, "\x13");
    QCoreApplication::sendEvent(&rig.window, &save);
    EXPECT_EQ(rig.kinds(), QStringList{"SaveNote"});
    rig.settle();
    ASSERT_EQ(rig.notes().allNotes().size(), 1);
    EXPECT_EQ(rig.notes().allNotes().first().title(), "Typed");

    rig.command(Qt::Key_F);
    QCoreApplication::processEvents();
    EXPECT_TRUE(rig.engine.rootItem()->findChild<QQuickItem*>("searchField"));
}
