/*
 * Checks AppDatabase, which runs read and write callbacks against a DatabaseConnection on one
 * worker thread, in submission order, and returns their results as futures. A write that throws
 * keeps nothing it did, and the caller sees the exception with its type kept. SQLite errors arrive
 * as DatabaseException, carrying the SQLite code. Without a data folder, every statement fails.
 * Destruction finishes all submitted work, and the folder and every database file, the -wal and
 * -shm ones included, are readable only by the owner.
 */
#include "app/db/AppDatabase.h"
#include "SqliteFiles.h"
#include "app/db/DatabaseConnection.h"
#include "app/db/DatabaseException.h"
#include "platform/fake/TempAppDirectories.h"
#include "support/FutureWait.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <stdexcept>

namespace zorvik {
namespace {

using test::SqliteFiles;

// Owner, group and others; Qt's "user" bits repeat the owner's.
constexpr QFileDevice::Permissions kVisibleBits = QFileDevice::Permissions(0x7077);

// Inserts a note with the given title, an empty body and no optional fields, and returns its id;
// the first id is 1.
qint64 insertNote(DatabaseConnection& connection, const QString& title) {
    return connection.notes().insert(
        db::NotesCompanion::insert(title, "", std::nullopt, std::nullopt, std::nullopt));
}

qint64 noteCount(DatabaseConnection& connection) {
    return static_cast<qint64>(connection.notes().selectAll().size());
}

// Waits for the future; waitForFinished then rethrows its failure. Only a DatabaseException whose
// message contains the text passes; any other exception type reaches gtest as an error.
template <typename T> void expectFailure(QFuture<T> future, const char* text) {
    ASSERT_TRUE(test::waitFor(future));
    try {
        future.waitForFinished();
        ADD_FAILURE() << "no failure";
    } catch (const DatabaseException& e) {
        EXPECT_TRUE(e.message().contains(text)) << e.message().toStdString();
    }
}

TEST(AppDatabaseTest, UsesItsFileInTheApplicationDataFolder) {
    TempAppDirectories directories;
    AppDatabase database(directories);
    // The file name inside the app data folder is fixed.
    EXPECT_EQ(database.filePath(), directories.appDataDir() + "/my_database.sqlite");
    auto written = database.write([](DatabaseConnection& c) { return insertNote(c, "a"); },
                                  DatabaseTable::Notes);
    ASSERT_TRUE(test::waitFor(written));
    EXPECT_EQ(written.result(), 1);
    EXPECT_TRUE(QFileInfo::exists(directories.appDataDir() + "/my_database.sqlite"));
}

TEST(AppDatabaseTest, UnavailableDataFolderFailsEveryStatement) {
    // Folders returned as empty strings stand for a data folder that cannot be found.
    struct NoFolder : AppDirectories {
        QString appDataDir() const override { return {}; }
        QString configDir() const override { return {}; }
    } directories;
    AppDatabase database(directories);
    expectFailure(database.read([](DatabaseConnection&) { return 0; }), "not available");
}

TEST(AppDatabaseTest, StatementsRunOnTheWorkerInSubmissionOrder) {
    QTemporaryDir dir;
    AppDatabase database(dir.filePath("order.sqlite"));
    std::vector<QFuture<qint64>> counts;
    for (int i = 0; i < 20; ++i) {
        database.write([i](DatabaseConnection& c) { return insertNote(c, QString::number(i)); },
                       DatabaseTable::Notes);
        // Each read is queued right after its write, so the read for round i sees i + 1 notes.
        counts.push_back(database.read([](DatabaseConnection& c) {
            // The read must run on the worker, not on the application's main thread.
            EXPECT_NE(QThread::currentThread(), qApp->thread());
            return noteCount(c);
        }));
    }
    ASSERT_TRUE(test::waitFor(counts.back()));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(counts[i].result(), i + 1);
}

TEST(AppDatabaseTest, FailedWriteStoresNothingAndKeepsTheExceptionType) {
    QTemporaryDir dir;
    AppDatabase database(dir.filePath("rollback.sqlite"));
    auto thrown = database.write(
        [](DatabaseConnection& c) {
            insertNote(c, "first of two");
            throw std::invalid_argument("second step failed");
            // This line is never reached; it gives the lambda an int return type.
            return 0;
        },
        DatabaseTable::Notes);
    ASSERT_TRUE(test::waitFor(thrown));
    EXPECT_THROW(thrown.waitForFinished(), std::invalid_argument);

    auto constraint = database.write(
        [](DatabaseConnection& c) {
            insertNote(c, "first of two");
            // The notes table rejects a row with only a title through a NOT NULL rule, failing
            // with SQLITE_CONSTRAINT; the insert made just before it in the same write must be
            // undone too.
            c.sqlite().exec("INSERT INTO notes (title) VALUES ('no body')");
        },
        DatabaseTable::Notes);
    ASSERT_TRUE(test::waitFor(constraint));
    try {
        constraint.waitForFinished();
        ADD_FAILURE() << "no failure";
    } catch (const DatabaseException& e) {
        EXPECT_EQ(e.errorCode(), SQLITE_CONSTRAINT);
        EXPECT_TRUE(e.message().contains("NOT NULL")) << e.message().toStdString();
    }

    auto count = database.read(noteCount);
    ASSERT_TRUE(test::waitFor(count));
    // Neither failed write left a row behind.
    EXPECT_EQ(count.result(), 0);
}

TEST(AppDatabaseTest, DisposalFinishesWhatWasSubmitted) {
    QTemporaryDir dir;
    const QString path = dir.filePath("dispose.sqlite");
    QFuture<qint64> written;
    {
        AppDatabase database(path);
        written = database.write([](DatabaseConnection& c) { return insertNote(c, "last"); },
                                 DatabaseTable::Notes);
    }
    // The database went out of scope above; its destructor completed the write, so the future is
    // already finished without an event loop turn.
    ASSERT_TRUE(written.isFinished());
    EXPECT_EQ(written.result(), 1);
    // Reads the file directly, after the database has closed it, to prove the row reached disk.
    EXPECT_EQ(SqliteFiles::rows(path, "SELECT title FROM notes"),
              std::vector<QStringList>{{"last"}});
}

// Copied text is private to the user: the folder and every database file.
TEST(AppDatabaseTest, FolderAndFilesArePrivate) {
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    struct Case {
        const char* name;
        bool existingWorldReadableFile;
    };
    // The second case first builds a file from version3.sql with group and other read bits set, to
    // check that opening the file removes them.
    for (const Case& c : {Case{"new folder and file", false}, Case{"existing file", true}}) {
        QTemporaryDir dir;
        const QString folder = dir.filePath("data/zorvik");
        const QString path = folder + "/my_database.sqlite";
        if (c.existingWorldReadableFile) {
            QDir().mkpath(folder);
            ASSERT_TRUE(SqliteFiles::build("version3.sql", path));
            QFile::setPermissions(path, owner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        }
        AppDatabase database(path);
        auto written = database.write([](DatabaseConnection& c) { return insertNote(c, "x"); },
                                      DatabaseTable::Notes);
        ASSERT_TRUE(test::waitFor(written));
        written.waitForFinished();
        // Only a folder the database created itself is checked; it must be rwx for the owner
        // alone.
        if (!c.existingWorldReadableFile) {
            EXPECT_EQ(QFile::permissions(folder) & kVisibleBits, owner | QFileDevice::ExeOwner)
                << c.name;
        }
        // After a write, the -wal and -shm files exist next to the database, and each must be read
        // and write for the owner only.
        for (const QString& file : {path, path + "-wal", path + "-shm"}) {
            ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
            EXPECT_EQ(QFile::permissions(file) & kVisibleBits, owner)
                << c.name << " " << file.toStdString();
        }
    }
}

} // namespace
} // namespace zorvik
