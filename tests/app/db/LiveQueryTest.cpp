#include "app/db/LiveQuery.h"
#include "app/db/AppDatabase.h"
#include "app/db/DatabaseConnection.h"
#include "support/FutureWait.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace zorvik {
namespace {

QStringList titles(const std::vector<db::Note>& notes) {
    QStringList result;
    for (const db::Note& note : notes)
        result << note.title;
    return result;
}

class LiveQueryTest : public testing::Test {
protected:
    static void insertNote(AppDatabase& database, const QString& title) {
        auto written = database.write(
            [title](DatabaseConnection& c) {
                return c.notes().insert(db::NotesCompanion::insert(title, "", std::nullopt,
                                                                   std::nullopt, std::nullopt));
            },
            DatabaseTable::Notes);
        ASSERT_TRUE(test::waitFor(written));
        written.waitForFinished();
    }

    // Waits until everything submitted to the database so far has run and its signals arrived.
    static void settle(AppDatabase& database) {
        ASSERT_TRUE(test::waitFor(database.read([](DatabaseConnection&) { return 0; })));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    void watch() {
        query = NotesTable::watchAll(database);
        QObject::connect(query.get(), &LiveQueryBase::updated, [this] { ++updates; });
        ASSERT_TRUE(test::waitUntil([this] { return updates == 1; }));
    }

    QTemporaryDir dir;
    QString path = dir.filePath("live.sqlite");
    AppDatabase database{path};
    std::unique_ptr<LiveQuery<std::vector<db::Note>>> query;
    int updates = 0;
};

TEST_F(LiveQueryTest, DeliversAtOnceAndAfterEveryWriteOnTheSameDatabase) {
    insertNote(database, "before");
    watch();
    EXPECT_EQ(titles(*query->value()), QStringList{"before"});

    insertNote(database, "after");
    ASSERT_TRUE(test::waitUntil([this] { return updates == 2; }));
    EXPECT_EQ(titles(*query->value()), (QStringList{"before", "after"}));
}

TEST_F(LiveQueryTest, IgnoresWritesThroughAnotherDatabaseAndToOtherTables) {
    watch();
    AppDatabase otherEngine(path);
    insertNote(otherEngine, "elsewhere");
    auto clipboardWrite =
        database.write([](DatabaseConnection&) {}, DatabaseTable::ClipboardEntries);
    ASSERT_TRUE(test::waitFor(clipboardWrite));
    settle(database);
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(query->value()->empty());

    // The next own write shows the other engine's row too: the file is shared.
    insertNote(database, "here");
    ASSERT_TRUE(test::waitUntil([this] { return updates == 2; }));
    EXPECT_EQ(titles(*query->value()), (QStringList{"elsewhere", "here"}));
}

TEST_F(LiveQueryTest, FailedRunIsReportedAndTheQueryKeepsWatching) {
    int calls = 0;
    LiveQuery<int> failing(database, DatabaseTable::Notes, [&calls](DatabaseConnection&) {
        if (calls++ == 0)
            throw std::runtime_error("first run failed");
        return calls;
    });
    QString failure;
    QObject::connect(&failing, &LiveQueryBase::failed, [&](const QString& m) { failure = m; });
    ASSERT_TRUE(test::waitUntil([&] { return !failure.isEmpty(); }));
    EXPECT_EQ(failure, "first run failed");
    EXPECT_EQ(failing.value(), std::nullopt);

    insertNote(database, "retry");
    ASSERT_TRUE(test::waitUntil([&] { return failing.value().has_value(); }));
    EXPECT_EQ(failing.value(), 2);
}

TEST_F(LiveQueryTest, DestroyedQueryStopsRunning) {
    watch();
    std::atomic<int> runs = 0;
    auto counting = std::make_unique<LiveQuery<int>>(
        database, DatabaseTable::Notes, [&runs](DatabaseConnection&) { return ++runs; });
    ASSERT_TRUE(test::waitUntil([&] { return counting->value().has_value(); }));
    counting.reset();
    query.reset();
    insertNote(database, "unwatched");
    settle(database);
    EXPECT_EQ(runs, 1);
}

} // namespace
} // namespace zorvik
