/*
 * Tests NotesRepositoryImpl over a NotesLocalDataSourceImpl and an AppDatabase in a temporary
 * directory, all built fresh for each test by the fixture. result waits for a future and returns
 * its value, and failure waits and returns the exception text. The first test follows the change
 * stream of watchAllNotes through a create, an update and a delete. The second checks that updates
 * and deletes without a matching row write nothing.
 */
#include "app/db/AppDatabase.h"
#include "app/features/notes/data/datasources/NotesLocalDataSourceImpl.h"
#include "app/features/notes/data/repositories/NotesRepositoryImpl.h"

#include "support/FutureWait.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zorvik;
using zorvik::test::waitFor;
using zorvik::test::waitUntil;

namespace {

class NotesRepositoryTest : public testing::Test {
protected:
    // Declared before database, and members initialize in declaration order, so the directory
    // exists when the database path is built from it.
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(dir.filePath("notes.sqlite"));
    NotesRepositoryImpl repository{std::make_shared<NotesLocalDataSourceImpl>(database)};

    // Records a test failure if the wait times out; result() rethrows any exception the future
    // holds.
    template <typename T> T result(QFuture<T> future) {
        EXPECT_TRUE(waitFor(future));
        return future.result();
    }

    // The failure text of the future.
    template <typename T> QString failure(QFuture<T> future) {
        EXPECT_TRUE(waitFor(future));
        // waitForFinished rethrows a stored exception, which is caught and returned as its text; a
        // future that holds a value gives "no failure".
        try {
            future.waitForFinished();
            future.result();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return "no failure";
    }
};

} // namespace

TEST_F(NotesRepositoryTest, TheWatchDeliversWhatChangedAndAnUpdateWritesEveryFieldNullsIncluded) {
    auto stream = repository.watchAllNotes();
    QList<NotesChange> changes;
    QObject::connect(stream.get(), &NotesStream::delivered,
                     [&](const NotesChange& change) { changes.append(change); });
    // The first delivery comes before any write, with its flag true and both lists empty.
    ASSERT_TRUE(waitUntil([&] { return changes.size() == 1; }));
    EXPECT_EQ(changes[0], (NotesChange{true, {}, {}}));

    // The 750 ms show that the store keeps whole seconds: the note comes back as
    // created.addMSecs(-750).
    const QDateTime created(QDate(2024, 1, 1), QTime(12, 0, 0, 750));
    const qint64 id = result(repository.createNote(
        Note(std::nullopt, "Plan", "steps", QStringList{"work"}, QString("# Plan"), created)));
    ASSERT_TRUE(waitUntil([&] { return changes.size() == 2; }));
    // The raw text stays in the store and is read on demand.
    EXPECT_EQ(changes[1], (NotesChange{false,
                                       {Note(id, "Plan", "steps", QStringList{"work"}, std::nullopt,
                                             created.addMSecs(-750))},
                                       {}}));
    EXPECT_EQ(result(repository.rawTextOf(id)), QString("# Plan"));
    EXPECT_EQ(result(repository.readAllNotes()),
              QList<Note>{Note(id, "Plan", "steps", QStringList{"work"}, QString("# Plan"),
                               created.addMSecs(-750))});

    // The updated note has no tags, raw text or creation time, and the update writes those nulls
    // over the stored values, so the raw text is gone afterwards.
    EXPECT_TRUE(result(repository.updateNote(Note(id, "Plan", "other"))));
    ASSERT_TRUE(waitUntil([&] { return changes.size() == 3; }));
    EXPECT_EQ(changes[2], (NotesChange{false, {Note(id, "Plan", "other")}, {}}));
    EXPECT_EQ(result(repository.rawTextOf(id)), std::nullopt);

    EXPECT_TRUE(result(repository.deleteNote(id)));
    ASSERT_TRUE(waitUntil([&] { return changes.size() == 4; }));
    EXPECT_EQ(changes[3], (NotesChange{false, {}, {id}}));
}

TEST_F(NotesRepositoryTest, AnUpdateWithoutIdOrOfAMissingRowCreatesNothing) {
    EXPECT_EQ(failure(repository.updateNote(Note(std::nullopt, "t", "c"))),
              "Exception: Error while updating note: Exception: Note ID cannot be null for update");
    EXPECT_FALSE(result(repository.updateNote(Note(42, "t", "c"))));
    EXPECT_FALSE(result(repository.deleteNote(42)));
    // SQLite gives the first row of an empty table the id 1, so next being 1 proves that neither
    // the update nor the delete of id 42 inserted a row.
    const qint64 next = result(repository.createNote(Note(std::nullopt, "t", "c")));
    EXPECT_EQ(next, 1); // nothing was stored before
}
