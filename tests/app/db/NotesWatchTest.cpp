#include "app/db/NotesWatch.h"
#include "app/db/AppDatabase.h"
#include "app/db/DatabaseConnection.h"
#include "support/FutureWait.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace zorvik {
namespace {

// The rows a receiver of the watch holds, kept by applying each change as a list model would.
struct AppliedRows {
    QList<db::Note> rows;
    QList<NotesWatch::Change> changes;

    void apply(const NotesWatch::Change& change) {
        changes.append(change);
        if (change.whole) {
            rows = change.rows;
            return;
        }
        rows.removeIf([&](const db::Note& row) { return change.removed.contains(row.id); });
        for (const db::Note& written : change.rows) {
            auto at = std::find_if(rows.begin(), rows.end(),
                                   [&](const db::Note& row) { return row.id >= written.id; });
            if (at != rows.end() && at->id == written.id)
                *at = written;
            else
                rows.insert(at, written);
        }
    }
};

class NotesWatchTest : public testing::Test {
protected:
    template <typename Work> void write(AppDatabase& target, Work work) {
        auto written = target.write(std::move(work), DatabaseTable::Notes);
        ASSERT_TRUE(test::waitFor(written));
        written.waitForFinished();
    }

    void sql(const std::string& statement) {
        write(database, [statement](DatabaseConnection& c) { c.sqlite().exec(statement); });
    }

    // Waits until everything submitted so far has run and the watch's answers have arrived.
    void settle() {
        ASSERT_TRUE(test::waitFor(database.read([](DatabaseConnection&) { return 0; })));
        test::runQueuedEvents();
        ASSERT_TRUE(test::waitFor(database.read([](DatabaseConnection&) { return 0; })));
        test::runQueuedEvents();
    }

    QList<db::Note> freshSelect() {
        auto rows = database.read([](DatabaseConnection& c) { return c.notes().selectListed(); });
        EXPECT_TRUE(test::waitFor(rows));
        return rows.result();
    }

    void watch() {
        watcher = NotesTable::watchAll(database);
        QObject::connect(watcher.get(), &NotesWatch::changed,
                         [this](const NotesWatch::Change& change) { applied.apply(change); });
        ASSERT_TRUE(test::waitUntil([this] { return !applied.changes.isEmpty(); }));
    }

    QTemporaryDir dir;
    QString path = dir.filePath("watch.sqlite");
    AppDatabase database{path};
    std::unique_ptr<NotesWatch> watcher;
    AppliedRows applied;
};

TEST_F(NotesWatchTest, AfterEveryWriteOnlyItsRowsArriveAndTheListStaysEqualToAFreshSelect) {
    sql("INSERT INTO notes (title, body, raw) VALUES ('before', 'b', '# before')");
    watch();
    ASSERT_EQ(applied.changes.size(), 1);
    EXPECT_TRUE(applied.changes[0].whole);
    ASSERT_EQ(applied.rows.size(), 1);
    EXPECT_EQ(applied.rows[0].raw, std::nullopt); // the raw text stays in the file

    struct Case {
        const char* what;
        std::string sql;
        QList<qint64> rows;    // the ids the change carries
        QList<qint64> removed; // and the ids it removes
        bool whole = false;    // no rows reported: every row is read again
    };
    const Case cases[] = {
        {"an insert", "INSERT INTO notes (title, body) VALUES ('two', 'x')", {2}, {}},
        {"two inserts in one write",
         "INSERT INTO notes (title, body) VALUES ('three', 'x'); "
         "INSERT INTO notes (title, body) VALUES ('four', 'x')",
         {3, 4},
         {}},
        {"an update", "UPDATE notes SET title = 'TWO', tags = '[\"a\"]' WHERE id = 2", {2}, {}},
        {"a delete", "DELETE FROM notes WHERE id = 3", {}, {3}},
        {"an insert deleted in the same write",
         "INSERT INTO notes (title, body) VALUES ('brief', 'x'); DELETE FROM notes WHERE id = 5",
         {},
         {5}},
        {"an update and a delete",
         "UPDATE notes SET body = 'y' WHERE id = 1; DELETE FROM notes "
         "WHERE id = 4",
         {1},
         {4}},
        {"an update of no row", "UPDATE notes SET body = 'z' WHERE id = 99", {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype before = applied.changes.size();
        sql(c.sql);
        settle();
        ASSERT_EQ(applied.changes.size(), before + 1);
        const NotesWatch::Change& change = applied.changes.last();
        EXPECT_EQ(change.whole, c.whole);
        if (!c.whole) {
            QList<qint64> ids;
            for (const db::Note& row : change.rows)
                ids << row.id;
            EXPECT_EQ(ids, c.rows);
            EXPECT_EQ(change.removed, c.removed);
        }
        EXPECT_EQ(applied.rows, freshSelect());
    }
    // SQLite may empty the table without reporting its rows: either way the list empties.
    sql("DELETE FROM notes");
    settle();
    EXPECT_TRUE(applied.rows.isEmpty());
}

TEST_F(NotesWatchTest, WritesThroughAnotherDatabaseOrToOtherTablesDeliverNothing) {
    watch();
    AppDatabase otherEngine(path);
    write(otherEngine, [](DatabaseConnection& c) {
        c.sqlite().exec("INSERT INTO notes (title, body) VALUES ('elsewhere', 'x')");
    });
    auto clipboardWrite = database.write(
        [](DatabaseConnection& c) {
            c.sqlite().exec("INSERT INTO clipboard_entries (type, source_app_name, "
                            "source_app_bundle_id, content_hash, copied_at) "
                            "VALUES ('text', 'a', 'b', 'c', 1)");
        },
        DatabaseTable::ClipboardEntries);
    ASSERT_TRUE(test::waitFor(clipboardWrite));
    settle();
    EXPECT_EQ(applied.changes.size(), 1);
    EXPECT_TRUE(applied.rows.isEmpty());
}

TEST_F(NotesWatchTest, AfterAFailedReadTheNextWriteReadsEveryRowAgain) {
    watch();
    QString failure;
    QObject::connect(watcher.get(), &NotesWatch::failed, [&](const QString& m) { failure = m; });
    // The read of the inserted row finds no table.
    sql("INSERT INTO notes (title, body) VALUES ('one', 'x'); "
        "ALTER TABLE notes RENAME TO hidden");
    ASSERT_TRUE(test::waitUntil([&] { return !failure.isEmpty(); }));
    EXPECT_TRUE(failure.contains("no such table")) << failure.toStdString();

    sql("ALTER TABLE hidden RENAME TO notes; INSERT INTO notes (title, body) VALUES ('two', 'x')");
    settle();
    EXPECT_TRUE(applied.changes.last().whole);
    EXPECT_EQ(applied.rows, freshSelect());
    EXPECT_EQ(applied.rows.size(), 2);
}

TEST_F(NotesWatchTest, ADestroyedWatchReadsNothingMore) {
    watch();
    std::unique_ptr<NotesWatch> second = NotesTable::watchAll(database);
    int secondChanges = 0;
    QObject::connect(second.get(), &NotesWatch::changed, [&] { ++secondChanges; });
    ASSERT_TRUE(test::waitUntil([&] { return secondChanges == 1; }));
    second.reset();
    sql("INSERT INTO notes (title, body) VALUES ('unwatched', 'x')");
    settle();
    EXPECT_EQ(secondChanges, 1);
    EXPECT_EQ(applied.changes.size(), 2); // the first watch still follows
}

} // namespace
} // namespace zorvik
