#pragma once

#include "app/common/ToastService.h"
#include "app/core/engine/AppEngine.h"
#include "app/db/AppDatabase.h"
#include "app/db/DatabaseConnection.h"
#include "app/features/notes/di/NotesBinding.h"
#include "app/features/notes/presentation/controllers/NotesController.h"
#include "platform/fake/TempAppDirectories.h"
#include "support/FutureWait.h"
#include "support/RecordingToastService.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <memory>

namespace zorvik::test {

// A main engine whose notes binding works on a database file in a temporary folder; toasts are
// recorded.
struct NotesEngine {
    TempAppDirectories directories;
    std::shared_ptr<RecordingToastService> toasts = std::make_shared<RecordingToastService>();
    AppEngine engine{nullptr, [this] {
                         PlatformServices platform;
                         platform.directories = &directories;
                         return platform;
                     }()};

    NotesEngine() {
        engine.services().putPermanent<ToastService>(toasts);
        NotesBinding::dependencies(engine);
        controller(); // built on its first request; starts watching
        settle();
    }

    NotesController& controller() { return engine.services().find<NotesController>(); }
    AppDatabase& database() { return engine.services().find<AppDatabase>(); }

    // Runs SQL on the engine's own connection, as a write to the notes, so the watch runs again.
    void sql(const std::string& statement) {
        auto written =
            database().write([statement](DatabaseConnection& c) { c.sqlite().exec(statement); },
                             DatabaseTable::Notes);
        ASSERT_TRUE(waitFor(written));
        written.waitForFinished();
    }

    // Runs the operation and waits until the watch has delivered what it wrote.
    bool run(QFuture<bool> operation) {
        EXPECT_TRUE(waitFor(operation));
        settle();
        return operation.result();
    }

    // Waits until everything submitted so far has run and the watch's answer has arrived.
    void settle() {
        ASSERT_TRUE(waitFor(database().read([](DatabaseConnection&) { return 0; })));
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    qint64 add(const QString& title) {
        EXPECT_TRUE(
            run(controller().addNote(title, "text of " + title, std::nullopt, std::nullopt)));
        toasts->shown.clear();
        return *controller().allNotes().last().id();
    }

    // Every stored note with its raw text, which the controller's list leaves in the store.
    QList<Note> stored(int timeoutMs = 5000) {
        QFuture<QList<Note>> notes = controller().readNotesWithRawText();
        EXPECT_TRUE(waitFor(notes, timeoutMs));
        return notes.result();
    }

    QStringList titles() {
        QStringList out;
        for (const Note& note : controller().allNotes())
            out << note.title();
        return out;
    }
};

} // namespace zorvik::test
