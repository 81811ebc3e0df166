#include "app/db/DatabaseConnection.h"

#include "app/db/AppDatabase.h"
#include "app/db/DatabaseException.h"
#include "app/db/DatabaseMigration.h"

#include <SQLiteCpp/Exception.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <utility>

#include <sqlite3.h>

namespace zorvik {
namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kGroupAndOthers =
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Clipboard history holds copied text: the folder and every database file stay private to the
// user. SQLite gives the -wal and -shm files it creates the mode of the database file.
void makePrivate(const QString& path) {
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    if (permissions & kGroupAndOthers)
        QFile::setPermissions(path, permissions & ~kGroupAndOthers);
}

std::string prepareFile(const QString& filePath) {
    if (filePath.isEmpty())
        throw DatabaseException(QStringLiteral("The application data folder is not available"));
    const QString folder = QFileInfo(filePath).absolutePath();
    if (!QFileInfo::exists(folder)) {
        if (!QDir().mkpath(folder))
            throw DatabaseException(QStringLiteral("Cannot create the folder ") + folder);
        QFile::setPermissions(folder, kOwnerOnly | QFileDevice::ExeOwner);
    }
    QFile file(filePath);
    if (!file.exists() && !file.open(QIODevice::ReadWrite | QIODevice::NewOnly, kOwnerOnly))
        throw DatabaseException(QStringLiteral("Cannot create the database file ") + filePath +
                                QStringLiteral(": ") + file.errorString());
    file.close();
    for (const QString& path : {filePath, filePath + "-wal", filePath + "-shm"}) {
        if (QFileInfo::exists(path))
            makePrivate(path);
    }
    return QFile::encodeName(filePath).toStdString();
}

// Switching the file to write-ahead logging takes the write lock, and SQLite answers "busy" at
// once instead of waiting in its busy handler while another connection holds a lock on it (two
// engines opening the file together): retry for as long as the busy time-out.
void enableWriteAheadLog(SQLite::Database& database) {
    const QDeadlineTimer deadline(DatabaseConnection::kBusyTimeoutMs);
    for (;;) {
        try {
            database.exec("PRAGMA journal_mode=WAL;");
            return;
        } catch (const SQLite::Exception& e) {
            if (e.getErrorCode() != SQLITE_BUSY || deadline.hasExpired())
                throw;
        }
        QThread::msleep(5);
    }
}

} // namespace

DatabaseConnection::DatabaseConnection(const QString& filePath)
    : database_(prepareFile(filePath), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE,
                kBusyTimeoutMs),
      notes_(database_), clipboardEntries_(database_) {
    // Before anything that writes: the journal mode is stored in the file too.
    if (const int version = DatabaseMigration::storedVersion(database_);
        version > AppDatabase::schemaVersion) {
        newerVersion_ = version;
        database_.exec("PRAGMA query_only=1;");
        return;
    }
    enableWriteAheadLog(database_);
    // With write-ahead logging a commit then needs no fsync of its own; a crash of the app loses
    // nothing, a power cut at most the last commits, and the file never corrupts.
    database_.exec("PRAGMA synchronous=NORMAL;");
    DatabaseMigration::run(database_);
    // Installed after the migration: its copies of old rows are no changes of the notes.
    sqlite3_update_hook(database_.getHandle(), &DatabaseConnection::onRowChanged, this);
    try {
        database_.exec(ClipboardEntriesTable::kTimeIndexSql);
    } catch (const SQLite::Exception&) {
        // Only speed depends on it: a file that cannot take it (read-only) is used without.
    }
}

RowChanges DatabaseConnection::takeNoteChanges() {
    return std::exchange(noteChanges_, {});
}

// The update hook misses rows emptied by a DELETE without WHERE (SQLite's truncation); the notes
// are only ever deleted by id.
void DatabaseConnection::onRowChanged(void* self, int operation, const char*, const char* table,
                                      long long rowId) {
    if (qstrcmp(table, NotesTable::kName) != 0)
        return;
    RowChanges& changes = static_cast<DatabaseConnection*>(self)->noteChanges_;
    if (operation == SQLITE_DELETE)
        changes.remove(rowId);
    else
        changes.write(rowId);
}

} // namespace zorvik
