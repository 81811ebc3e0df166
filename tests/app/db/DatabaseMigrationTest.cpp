#include "SqliteFiles.h"
#include "app/db/AppDatabase.h"
#include "app/db/DatabaseConnection.h"
#include "app/db/DatabaseException.h"
#include "app/db/Note.h"
#include "support/FutureWait.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace zorvik {
namespace {

using test::SqliteFiles;

const QStringList kNotesColumns = {"id INTEGER 1 1", "title TEXT 1 0", "body TEXT 1 0",
                                   "tags TEXT 0 0",  "raw TEXT 0 0",   "created_at INTEGER 0 0"};
// ALTER TABLE appends the column added at version 2.
const QStringList kNotesColumnsFromVersion1 = {"id INTEGER 1 1",         "title TEXT 1 0",
                                               "body TEXT 1 0",          "tags TEXT 0 0",
                                               "created_at INTEGER 0 0", "raw TEXT 0 0"};
const QStringList kClipboardColumns = {"id INTEGER 1 1",
                                       "type TEXT 1 0",
                                       "text_content TEXT 0 0",
                                       "file_path TEXT 0 0",
                                       "image_blob_path TEXT 0 0",
                                       "thumbnail_path TEXT 0 0",
                                       "byte_size INTEGER 0 0",
                                       "width INTEGER 0 0",
                                       "height INTEGER 0 0",
                                       "source_app_name TEXT 1 0",
                                       "source_app_bundle_id TEXT 1 0",
                                       "source_app_icon_path TEXT 0 0",
                                       "content_hash TEXT 1 0",
                                       "copied_at INTEGER 1 0"};

const QString kNotesRows = "SELECT id, title, body, tags, raw, created_at FROM notes ORDER BY id";
const QString kClipboardRows =
    "SELECT id, type, text_content, byte_size, source_app_name, content_hash, copied_at "
    "FROM clipboard_entries ORDER BY id";

// Opens the file and waits for its first statement, which sets it up and migrates it.
void openAndWait(AppDatabase& database) {
    QFuture<int> opened = database.read([](DatabaseConnection&) { return 0; });
    ASSERT_TRUE(test::waitFor(opened));
    opened.waitForFinished(); // rethrows a failed open
}

QString storedVersion(const QString& path) {
    return SqliteFiles::rows(path, "PRAGMA user_version").at(0).at(0);
}

struct MigrationCase {
    const char* name;
    const char* script; // nullptr: a new file
    QStringList notesColumns;
    std::vector<QStringList> notesRows;
    std::vector<QStringList> clipboardRows;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const MigrationCase& c, std::ostream* out) {
    *out << c.name;
}

class MigrationTest : public testing::TestWithParam<MigrationCase> {};

TEST_P(MigrationTest, EndsAtVersion5InWalModeWithEveryColumnAndRow) {
    const MigrationCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("my_database.sqlite");
    if (c.script) {
        ASSERT_TRUE(SqliteFiles::build(c.script, path));
    }
    {
        AppDatabase database(path);
        openAndWait(database);
    }
    EXPECT_EQ(storedVersion(path), "5");
    EXPECT_EQ(SqliteFiles::rows(path, "PRAGMA journal_mode").at(0).at(0), "wal");
    EXPECT_EQ(SqliteFiles::columns(path, "notes"), c.notesColumns);
    EXPECT_EQ(SqliteFiles::columns(path, "clipboard_entries"), kClipboardColumns);
    EXPECT_EQ(SqliteFiles::rows(path, kNotesRows), c.notesRows);
    EXPECT_EQ(SqliteFiles::rows(path, kClipboardRows), c.clipboardRows);
    EXPECT_EQ(SqliteFiles::rows(path, "SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                      "name NOT LIKE 'sqlite_autoindex%' ORDER BY name"),
              (std::vector<QStringList>{{"clipboard_entries_by_time"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Database, MigrationTest,
    testing::Values(MigrationCase{"FreshInstall", nullptr, kNotesColumns, {}, {}},
                    MigrationCase{"FromVersion1",
                                  "version1.sql",
                                  kNotesColumnsFromVersion1,
                                  {{"1", "Groceries", "milk", "[\"home\"]", "NULL", "1704110400"},
                                   {"2", "Empty", "", "NULL", "NULL", "NULL"}},
                                  {}},
                    MigrationCase{
                        "FromVersion3",
                        "version3.sql",
                        kNotesColumns,
                        {{"1", "Groceries", "milk", "[\"home\"]", "# Groceries\\nmilk",
                          "1704110400"}},
                        {{"1", "text", "h\u00e9llo", "6", "Editor", "abc", "1704110400"}}}),
    [](const testing::TestParamInfo<MigrationCase>& info) { return std::string(info.param.name); });

TEST(MigrationTest, MigratedNotesReadThroughTheTable) {
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.sqlite");
    ASSERT_TRUE(SqliteFiles::build("version1.sql", path));
    AppDatabase database(path);
    auto notes = database.read([](DatabaseConnection& c) { return c.notes().selectAll(); });
    ASSERT_TRUE(test::waitFor(notes));
    const std::vector<db::Note> rows = notes.result();
    ASSERT_EQ(rows.size(), 2u);
    const db::Note& first = rows.at(0);
    EXPECT_EQ(first.tags, QStringList{"home"});
    EXPECT_EQ(first.raw, std::nullopt);
    EXPECT_EQ(first.createdAt, QDateTime::fromSecsSinceEpoch(1704110400));
    EXPECT_EQ(rows.at(1).createdAt, std::nullopt);
}

// Two engines open the same old file at once: one migrates, the other waits for its lock and
// then finds the file current. Repeated, since the race is not forced.
TEST(MigrationTest, TwoConnectionsMigratingAtOnceBothSucceed) {
    for (int round = 0; round < 10; ++round) {
        QTemporaryDir dir;
        const QString path = dir.filePath("shared.sqlite");
        ASSERT_TRUE(SqliteFiles::build("version1.sql", path));
        {
            AppDatabase first(path);
            AppDatabase second(path);
            auto one = first.read([](DatabaseConnection& c) { return c.notes().selectAll(); });
            auto two = second.read([](DatabaseConnection& c) { return c.notes().selectAll(); });
            ASSERT_TRUE(test::waitFor(one) && test::waitFor(two));
            EXPECT_NO_THROW(one.waitForFinished()) << "round " << round;
            EXPECT_NO_THROW(two.waitForFinished()) << "round " << round;
            EXPECT_EQ(one.result().size(), 2u);
            EXPECT_EQ(two.result().size(), 2u);
        }
        EXPECT_EQ(storedVersion(path), "5");
        EXPECT_EQ(SqliteFiles::columns(path, "notes"), kNotesColumnsFromVersion1);
        EXPECT_EQ(SqliteFiles::rows(path, kNotesRows).size(), 2u);
    }
}

// The clipboard table cannot be created on this file, after the raw column was already added.
// The migration's transaction takes that step back too, so the file stays a readable version 1
// and migrates once the obstacle is gone, instead of failing on "duplicate column" forever.
TEST(MigrationTest, FailedMigrationLeavesTheOldVersionAndIsRetried) {
    QTemporaryDir dir;
    const QString path = dir.filePath("clash.sqlite");
    ASSERT_TRUE(SqliteFiles::build("version1-index-clash.sql", path));
    AppDatabase database(path);

    auto failed = database.read([](DatabaseConnection&) { return 0; });
    ASSERT_TRUE(test::waitFor(failed));
    try {
        failed.waitForFinished();
        FAIL() << "the migration succeeded";
    } catch (const DatabaseException& e) {
        EXPECT_TRUE(e.message().contains("already an index")) << e.message().toStdString();
    }
    EXPECT_EQ(storedVersion(path), "1");
    EXPECT_FALSE(SqliteFiles::columns(path, "notes").join(',').contains("raw"));
    EXPECT_EQ(SqliteFiles::rows(path, "SELECT title FROM notes ORDER BY id").size(), 2u);

    SqliteFiles::exec(path, "DROP INDEX clipboard_entries");
    openAndWait(database);
    EXPECT_EQ(storedVersion(path), "5");
    EXPECT_EQ(SqliteFiles::columns(path, "notes"), kNotesColumnsFromVersion1);
    EXPECT_EQ(SqliteFiles::columns(path, "clipboard_entries"), kClipboardColumns);
}

} // namespace
} // namespace zorvik
