/*
 * Drives NotesController through NotesEngine from the test support code, which gives it an SQLite
 * file in the app data folder and a RecordingToastService. Each test starts a write that returns a
 * QFuture<bool>, waits for it with notes.run, then checks the answer, the toasts, the loading
 * flag, the error message and the list the controller publishes. Failures are provoked with SQL
 * run straight on the database: aborting triggers, deleted rows and a dropped table.
 */
#include "app/features/notes/presentation/controllers/NotesController.h"
#include "app/common/ToastService.h"
#include "app/core/engine/AppEngine.h"
#include "app/db/AppDatabase.h"
#include "app/db/DatabaseConnection.h"
#include "app/features/notes/di/NotesBinding.h"
#include "platform/fake/TempAppDirectories.h"

#include "support/FutureWait.h"
#include "support/NotesEngine.h"
#include "support/QStringPrinter.h"
#include "support/RecordingToastService.h"

#include <SQLiteCpp/Database.h>

#include <QDir>
#include <gtest/gtest.h>

#include <functional>

using namespace zorvik;
using zorvik::test::NotesEngine;
using zorvik::test::RecordingToastService;
using zorvik::test::waitFor;
using zorvik::test::waitUntil;

namespace {

using Shown = RecordingToastService::Shown;

// Current time with its milliseconds dropped, e.g. 10:00:05.730 becomes 10:00:05.000, so it can
// serve as a lower bound for times the controller stores in whole seconds.
QDateTime nowInWholeSeconds() {
    QDateTime now = QDateTime::currentDateTime();
    return now.addMSecs(-now.time().msec());
}

} // namespace

TEST(NotesControllerTest, BindingUsesTheDataFolderAndKeepsWhatIsRegistered) {
    NotesEngine notes;
    NotesController* controller = &notes.controller();
    // Running the binding again must leave the controller already registered with the engine in
    // place.
    NotesBinding::dependencies(notes.engine);
    EXPECT_EQ(&notes.controller(), controller);
    EXPECT_EQ(notes.database().filePath(),
              QDir(notes.directories.appDataDir()).filePath("my_database.sqlite"));
}

TEST(NotesControllerTest, CreateStoresTheCurrentTimeInWholeSecondsAndUpdateReplacesTheNote) {
    NotesEngine notes;
    // before is truncated like the stored time, so a note made within the same second still does
    // not compare as earlier.
    const QDateTime before = nowInWholeSeconds();
    ASSERT_TRUE(notes.run(notes.controller().addNote("Shopping", "milk", QStringList{"home"},
                                                     QString("# Shopping\n>[home]\nmilk"))));
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_EQ(notes.toasts->shown, (Shown{{"success", "Note created successfully"}}));
    EXPECT_FALSE(notes.controller().isLoading());
    EXPECT_EQ(notes.controller().errorMessage(), "");
    ASSERT_EQ(notes.controller().allNotes().size(), 1);
    const Note created = notes.controller().allNotes().first();
    ASSERT_TRUE(created.createdAt().has_value());
    EXPECT_EQ(created.createdAt()->time().msec(), 0);
    EXPECT_GE(*created.createdAt(), before);
    EXPECT_LE(*created.createdAt(), after);
    EXPECT_EQ(created.tags(), QStringList{"home"});

    const QDateTime kept(QDate(2024, 1, 1), QTime(12, 0, 0));
    notes.toasts->shown.clear();
    // tags and raw as nullopt clear them, and kept replaces the creation time, as the expected
    // note shows.
    ASSERT_TRUE(notes.run(notes.controller().modifyNote(*created.id(), "Groceries", "eggs",
                                                        std::nullopt, std::nullopt, kept)));
    EXPECT_EQ(notes.toasts->shown, (Shown{{"success", "Note updated successfully"}}));
    EXPECT_EQ(notes.controller().allNotes(), QList<Note>{Note(created.id(), "Groceries", "eggs",
                                                              std::nullopt, std::nullopt, kept)});

    notes.toasts->shown.clear();
    ASSERT_TRUE(notes.run(notes.controller().removeNote(*created.id())));
    EXPECT_EQ(notes.toasts->shown, (Shown{{"success", "Note deleted successfully"}}));
    EXPECT_TRUE(notes.controller().allNotes().isEmpty());
}

// The list model moves only the row a write touched; the raw text stays in the store.
TEST(NotesControllerTest, EachWriteMovesOnlyItsRowAndTheRawTextIsReadFromTheStore) {
    NotesEngine notes;
    const qint64 first = notes.add("first");
    const qint64 second = notes.add("second");
    NotesListModel& model = *notes.controller().notes();
    QStringList moves;
    // Every model signal is logged as text, so a case can require exactly one signal with its row;
    // a full reset would log "reset" and fail the case.
    QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int row) { moves << QString("insert %1").arg(row); });
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& row) { moves << QString("change %1").arg(row.row()); });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                     [&](const QModelIndex&, int row) { moves << QString("remove %1").arg(row); });
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { moves << "reset"; });

    struct Case {
        const char* what;
        std::function<QFuture<bool>()> write;
        QString move;
        QStringList titles;
    };
    NotesController& controller = notes.controller();
    // The cases run in order on one store: create appends at row 2, updating first changes row 0,
    // and deleting second removes row 1, leaving two rows.
    const Case cases[] = {
        {"create",
         [&] { return controller.addNote("third", "c", std::nullopt, "# third\nc"); },
         "insert 2",
         {"first", "second", "third"}},
        {"update",
         [&] { return controller.modifyNote(first, "First", "a", std::nullopt, "# First\na"); },
         "change 0",
         {"First", "second", "third"}},
        {"delete", [&] { return controller.removeNote(second); }, "remove 1", {"First", "third"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        moves.clear();
        ASSERT_TRUE(notes.run(c.write()));
        EXPECT_EQ(moves, QStringList{c.move});
        EXPECT_EQ(notes.titles(), c.titles);
        EXPECT_EQ(model.count(), c.titles.size());
    }
    // Even after writes that passed raw text, the listed notes carry none; rawTextOf fetches it
    // from the store asynchronously.
    for (const Note& note : controller.allNotes())
        EXPECT_EQ(note.raw(), std::nullopt);
    auto raw = controller.rawTextOf(first);
    ASSERT_TRUE(waitFor(raw));
    EXPECT_EQ(raw.result(), QString("# First\na"));
}

// Every note of the list is held: its content takes the room of its UTF-8 text and no more,
// whether read from the store or built from a text in memory. So does the raw text of every note
// read with it, as an export reads them all.
TEST(NotesControllerTest, AListedNoteHoldsItsContentInTheRoomOfItsUtf8Text) {
    NotesEngine notes;
    // ASCII, multi-byte characters including one outside the BMP, and an empty text, so the UTF-8
    // size differs from the QString length in the middle case.
    const QString contents[] = {"plans for next week, call Anna",
                                "ñandú café 日本語 ✓ 🙂", ""};
    for (const QString& content : contents)
        ASSERT_TRUE(notes.run(notes.controller().addNote("t", content, std::nullopt, content)));
    const QList<Note>& listed = notes.controller().allNotes();
    // stored() reads the notes with their raw text, unlike the controller's list.
    const QList<Note> withRaw = notes.stored();
    ASSERT_EQ(listed.size(), std::size(contents));
    ASSERT_EQ(withRaw.size(), std::size(contents));
    for (qsizetype i = 0; i < listed.size(); ++i) {
        SCOPED_TRACE(contents[i].toStdString());
        // A capacity equal to the UTF-8 byte count means no spare room was reserved; for the empty
        // content both are 0.
        const qsizetype utf8Size = contents[i].toUtf8().size();
        const Note built(std::nullopt, "t", contents[i], std::nullopt, contents[i]);
        for (const Note& note : {listed[i], built}) {
            EXPECT_EQ(note.content(), contents[i]);
            EXPECT_EQ(note.contentUtf8().capacity(), utf8Size);
        }
        // The listed notes are left out here because they hold no raw text.
        for (const Note& note : {withRaw[i], built}) {
            ASSERT_TRUE(note.rawUtf8());
            EXPECT_EQ(note.raw(), contents[i]);
            EXPECT_EQ(note.rawUtf8()->capacity(), utf8Size);
        }
    }
}

TEST(NotesControllerTest, UpdateWithoutCreationTimeStoresTheCurrentTime) {
    NotesEngine notes;
    const QDateTime old(QDate(2020, 5, 1), QTime(8, 30, 0));
    // The note starts with an old creation time; an update without one must store now rather than
    // keep the old time.
    ASSERT_TRUE(notes.run(notes.controller().addNote("a", "b", std::nullopt, std::nullopt, old)));
    const qint64 id = *notes.controller().allNotes().first().id();
    const QDateTime before = nowInWholeSeconds();
    ASSERT_TRUE(notes.run(notes.controller().modifyNote(id, "a", "c", std::nullopt, std::nullopt)));
    const std::optional<QDateTime> stored = notes.controller().allNotes().first().createdAt();
    ASSERT_TRUE(stored.has_value());
    EXPECT_GE(*stored, before);
    EXPECT_LE(*stored, QDateTime::currentDateTime());
}

// Every failing operation answers false, keeps its message, shows it as the one toast and leaves
// the table as it was.
TEST(NotesControllerTest, FailuresAreReportedWithTheirExactTexts) {
    using Operation = std::function<QFuture<bool>(NotesController&, qint64 seedId)>;
    // Trigger body that aborts the statement with "no room", which is why the expected texts end
    // with it.
    const std::string reject = "BEGIN SELECT RAISE(ABORT, 'no room'); END";
    struct Case {
        const char* name;
        std::string setupSql; // empty: none
        Operation operation;
        QString message; // %1 is the seeded note's id
    };
    // Each expected text nests prefixes outermost first. It ends in the trigger's abort message,
    // or in a "Could not" text where the statement touched no row; id + 100 is missing because
    // only one note is seeded.
    const Case cases[] = {
        {"insert rejected", "CREATE TRIGGER t BEFORE INSERT ON notes " + reject,
         [](NotesController& c, qint64) { return c.addNote("x", "y", std::nullopt, std::nullopt); },
         "Error creating note: Exception: Error while inserting note: no room"},
        {"update rejected", "CREATE TRIGGER t BEFORE UPDATE ON notes " + reject,
         [](NotesController& c, qint64 id) {
             return c.modifyNote(id, "x", "y", std::nullopt, std::nullopt);
         },
         "Error updating note: Exception: Error while updating note: no room"},
        {"update of a note deleted meanwhile", "DELETE FROM notes",
         [](NotesController& c, qint64 id) {
             return c.modifyNote(id, "x", "y", std::nullopt, std::nullopt);
         },
         "Error updating note: Exception: Could not update note"},
        {"delete of a missing id", "",
         [](NotesController& c, qint64 id) { return c.removeNote(id + 100); },
         "Error deleting note: Exception: Could not delete note"},
        {"delete rejected", "CREATE TRIGGER t BEFORE DELETE ON notes " + reject,
         [](NotesController& c, qint64 id) { return c.removeNote(id); },
         "Error deleting note: Exception: Error while deleting note with ID %1: no room"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine per case, so a trigger from one case cannot reach the next.
        NotesEngine notes;
        const qint64 seed = notes.add("seed");
        if (!c.setupSql.empty())
            notes.sql(c.setupSql);
        // before is taken after settle, so it reflects the seed and the setup SQL, which the
        // failing write must leave unchanged.
        notes.settle();
        const QList<Note> before = notes.controller().allNotes();

        EXPECT_FALSE(notes.run(c.operation(notes.controller(), seed)));
        const QString message = QString(c.message).replace("%1", QString::number(seed));
        EXPECT_EQ(notes.controller().errorMessage(), message);
        EXPECT_EQ(notes.toasts->shown, (Shown{{"error", message}}));
        EXPECT_FALSE(notes.controller().isLoading());
        EXPECT_EQ(notes.controller().allNotes(), before);
    }
}

TEST(NotesControllerTest, RemoveAllDeletesEveryNoteWithoutAToast) {
    NotesEngine notes;
    // Removing all from an empty table still succeeds.
    EXPECT_TRUE(notes.run(notes.controller().removeAllNotes()));
    notes.add("a");
    notes.add("b");
    EXPECT_TRUE(notes.run(notes.controller().removeAllNotes()));
    EXPECT_TRUE(notes.controller().allNotes().isEmpty());
    EXPECT_TRUE(notes.toasts->shown.isEmpty());
    EXPECT_FALSE(notes.controller().isLoading());
}

TEST(NotesControllerTest, RemoveAllStopsAtTheFirstFailureAndKeepsEarlierDeletions) {
    NotesEngine notes;
    notes.add("a");
    const qint64 kept = notes.add("kept");
    notes.add("c");
    // The trigger aborts only the delete of "kept". "a" is already gone while "kept" and "c" stay,
    // so deletion goes note by note in list order and stops at the first failure.
    notes.sql("CREATE TRIGGER keep BEFORE DELETE ON notes WHEN old.title = 'kept' "
              "BEGIN SELECT RAISE(ABORT, 'note is kept'); END");

    EXPECT_FALSE(notes.run(notes.controller().removeAllNotes()));
    const QString message =
        QString("Error deleting all notes: Exception: Error while deleting note with ID %1: "
                "note is kept")
            .arg(kept);
    EXPECT_EQ(notes.controller().errorMessage(), message);
    EXPECT_EQ(notes.toasts->shown, (Shown{{"error", message}}));
    EXPECT_EQ(notes.titles(), (QStringList{"kept", "c"}));
    EXPECT_FALSE(notes.controller().isLoading());
}

TEST(NotesControllerTest, AFailedWatchIsReportedAndTheSubscriptionStays) {
    NotesEngine notes;
    notes.add("a");
    // Dropping the table makes the controller's watch fail; the error arrives asynchronously, so
    // the test polls for the message.
    notes.sql("DROP TABLE notes");
    const QString message =
        "Error loading notes: Exception: Error while watching notes: no such table: notes";
    ASSERT_TRUE(waitUntil([&] { return notes.controller().errorMessage() == message; }));
    EXPECT_EQ(notes.toasts->shown, (Shown{{"error", message}}));
    EXPECT_EQ(notes.titles(), QStringList{"a"}); // the last good list stays

    // After the table is recreated, the same subscription delivers again, and the list becomes
    // just the new note.
    notes.sql(NotesTable::kCreateSql);
    notes.add("b");
    EXPECT_EQ(notes.titles(), QStringList{"b"});
}

TEST(NotesControllerTest, TwoCreatesInFlightAreBothStored) {
    NotesEngine notes;
    // Both writes start before either is awaited; isLoading is true while they are pending and
    // false once both have finished.
    QFuture<bool> first = notes.controller().addNote("one", "", std::nullopt, std::nullopt);
    QFuture<bool> second = notes.controller().addNote("two", "", std::nullopt, std::nullopt);
    EXPECT_TRUE(notes.controller().isLoading());
    EXPECT_TRUE(notes.run(first));
    EXPECT_TRUE(notes.run(second));
    EXPECT_EQ(notes.titles(), (QStringList{"one", "two"}));
    EXPECT_FALSE(notes.controller().isLoading());
}
