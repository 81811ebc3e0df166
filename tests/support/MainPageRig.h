/*
 * Builds the main window's page on a real engine wired to fakes, and drives it through the paths
 * that user input takes. The constructor links a recording host channel to the engine's channel
 * and registers the recording toast service. It sets the hand-moved clock, installs the shared
 * views and the notes binding, builds the home page, and then collects every event the keyboard
 * bus emits. Keys go to the home controller's global handler, and controllers come from the
 * engine's service registry. Calling settle() after database work lets the notes watch answer
 * before a test checks.
 */
#pragma once

#include "app/common/SharedViews.h"
#include "app/common/ToastService.h"
#include "app/common/keyboard/KeyboardEventsController.h"
#include "app/core/engine/AppEngine.h"
#include "app/db/AppDatabase.h"
#include "app/db/DatabaseConnection.h"
#include "app/features/notes/di/NotesBinding.h"
#include "app/features/notes/presentation/controllers/CreateNoteController.h"
#include "app/features/notes/presentation/controllers/NoteCardFocus.h"
#include "app/features/notes/presentation/controllers/NotesController.h"
#include "app/features/notes/presentation/controllers/SearchNotesController.h"
#include "app/shell/HomeController.h"
#include "app/shell/HomeMacPage.h"
#include "channel/MethodChannel.h"
#include "platform/fake/FakeFileDialogs.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/RecordingUrlOpener.h"
#include "platform/fake/TempAppDirectories.h"

#include "support/FutureWait.h"
#include "support/ManualClock.h"
#include "support/RecordingToastService.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <memory>

namespace zorvik::test {

// The main window's page on a real database file in a temporary folder, with a hand-moved clock,
// recorded toasts, a fake pasteboard, fake file dialogs and a host end that records the App's
// calls.
struct MainPageRig {
    TempAppDirectories directories;
    FakePasteboard pasteboard;
    RecordingUrlOpener urlOpener;
    FakeFileDialogs dialogs;
    std::shared_ptr<RecordingToastService> toasts = std::make_shared<RecordingToastService>();
    ManualClock clock;
    QQuickWindow window;
    // The lambda runs while the engine is built and hands it pointers to the fakes declared above.
    // Members start in declaration order, so those fakes must stay above the engine.
    AppEngine engine{&window, [this] {
                         PlatformServices platform;
                         platform.directories = &directories;
                         platform.pasteboard = &pasteboard;
                         platform.urlOpener = &urlOpener;
                         platform.fileDialogs = &dialogs;
                         return platform;
                     }()};
    MethodChannel host{QStringLiteral("com.zorvik.app/menu")};
    QStringList hostCalls;
    QList<KeyboardEvent> events;

    MainPageRig() {
        MethodChannel::link(host, engine.channel());
        // Each host call is recorded by method name and answered with success, so calls from the
        // App never wait.
        host.setMethodCallHandler([this](const MethodCall& call, const MethodChannel::Reply& r) {
            hostCalls << call.method;
            r(MethodResult::success());
        });
        // Registered before the bindings, so that anything they build afterwards can find the
        // recording service.
        engine.services().putPermanent<ToastService>(toasts);
        // The clock's wall time is fixed before the engine takes the clock, so every time the page
        // shows is predictable.
        clock.setEpochMs(QDateTime(QDate(2025, 3, 5), QTime(14, 7)).toMSecsSinceEpoch());
        engine.setClock(clock);
        SharedViews::install(engine);
        NotesBinding::dependencies(engine);
        // Asking for the notes controller builds it and starts its watch; settle waits for the
        // watch's first answer.
        notes();
        settle();
        HomeMacPage::build(engine);
        // Events emitted before this connection are not recorded.
        QObject::connect(&bus(), &KeyboardEventsController::emitted,
                         [this](const KeyboardEvent& event) { events << event; });
        settle();
        // Toasts from setup are dropped, so each test sees only its own.
        toasts->shown.clear();
    }

    // The main window's whole view shown, with the focus in the note editor; null when it did not
    // load.
    QQuickItem* showWithFocusedEditor() {
        window.resize(1200, 800);
        // Null when the root view fails to load or has no item named "noteEditor".
        if (!engine.runRootView(QStringLiteral("shell/MainApp.qml")))
            return nullptr;
        auto* editor = engine.rootItem()->findChild<QQuickItem*>("noteEditor");
        if (!editor)
            return nullptr;
        window.show();
        editor->forceActiveFocus();
        return editor;
    }

    NotesController& notes() { return engine.services().find<NotesController>(); }
    KeyboardEventsController& bus() { return engine.services().find<KeyboardEventsController>(); }
    HomeController& home() { return engine.services().find<HomeController>(); }
    CreateNoteController& editor() { return engine.services().find<CreateNoteController>(); }
    SearchNotesController& search() { return engine.services().find<SearchNotesController>(); }
    NoteCardFocus& focus() { return engine.services().find<NoteCardFocus>(); }

    // True when the home controller handled the key; the phase defaults to a key press.
    bool key(int key, Qt::KeyboardModifiers modifiers = {},
             KeyPress::Phase phase = KeyPress::Phase::down) {
        return home().handleGlobalKeyEvent(KeyPress{phase, key, modifiers});
    }
    // Adds Control to any extra modifiers, so command(Qt::Key_N, Qt::ShiftModifier) sends
    // Ctrl+Shift+N.
    bool command(int k, Qt::KeyboardModifiers more = {}) {
        return key(k, Qt::ControlModifier | more);
    }

    // Waits until everything submitted to the database has run and the watch has answered.
    void settle() {
        AppDatabase& database = engine.services().find<AppDatabase>();
        // The empty read waits for what was submitted before it, and the event processing lets the
        // watch queue its own reads. The second round then waits for those reads.
        for (int round = 0; round < 2; ++round) {
            waitFor(database.read([](DatabaseConnection&) { return 0; }));
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
        }
    }

    void addNote(const QString& title, const QString& content, std::optional<QString> raw) {
        // Toasts caused by the add are cleared, like those from setup.
        waitFor(notes().addNote(title, content, std::nullopt, raw));
        settle();
        toasts->shown.clear();
    }

    // The raw text the store keeps for the note; the notes list holds none.
    std::optional<QString> rawOf(qint64 id) {
        QFuture<std::optional<QString>> raw = notes().rawTextOf(id);
        EXPECT_TRUE(waitFor(raw));
        return raw.result();
    }

    // Types into the search field and lets the debounce run.
    void typeQuery(const QString& text) {
        // Reports the edit with the caret at the end, so "abc" gives 3 and 3. Moving the clock by
        // the debounce then runs the delayed search inside advance().
        search().searchField()->edited(text, int(text.size()), int(text.size()));
        search().searchNotes(text);
        clock.advance(SearchNotesController::kDebounce);
    }

    // Names of the recorded events in the order they were emitted, for comparing with expected
    // lists.
    QStringList kinds() const {
        QStringList names;
        for (const KeyboardEvent& e : events)
            names << kindName(e.kind());
        return names;
    }

    static QString kindName(KeyboardEvent::Kind kind) {
        using K = KeyboardEvent::Kind;
        switch (kind) {
        case K::FocusTextFieldEvent:
            return "FocusTextField";
        case K::SaveNoteEvent:
            return "SaveNote";
        case K::LoadNoteForEditEvent:
            return "LoadNoteForEdit";
        case K::CancelEditNoteEvent:
            return "CancelEditNote";
        case K::ToggleSearchModeEvent:
            return "ToggleSearchMode";
        case K::FocusNoteByIndexEvent:
            return "FocusNoteByIndex";
        case K::EditFocusedNoteEvent:
            return "EditFocusedNote";
        case K::ShowNoteOverviewEvent:
            return "ShowNoteOverview";
        case K::CloseOverviewEvent:
            return "CloseOverview";
        case K::ExportFocusedNoteEvent:
            return "ExportFocusedNote";
        case K::DeleteFocusedNoteEvent:
            return "DeleteFocusedNote";
        case K::DeleteAllNotesEvent:
            return "DeleteAllNotes";
        case K::ExportAllNotesEvent:
            return "ExportAllNotes";
        case K::ImportNotesEvent:
            return "ImportNotes";
        }
        // Reached only for a kind with no case above; it gives an empty string.
        return {};
    }
};

} // namespace zorvik::test
