#include "app/db/AppDatabase.h"

#include "app/db/DatabaseConnection.h"
#include "app/db/DatabaseException.h"
#include "app/db/NewerDatabaseException.h"
#include "ground/logging/LogCategories.h"
#include "platform/AppDirectories.h"

#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Transaction.h>

#include <QDir>

#include <sqlite3.h>

namespace zorvik {
namespace {

QString fileIn(const QString& folder) {
    return folder.isEmpty() ? QString() : QDir(folder).filePath(AppDatabase::kFileName);
}

// A folder that cannot be created still names the file, so that opening it fails saying where.
QString databaseFile(const AppDirectories& directories) {
    const QString folder = directories.appDataDir();
    return fileIn(folder.isEmpty() ? directories.appDataLocation() : folder);
}

} // namespace

AppDatabase::AppDatabase(const AppDirectories& directories, QObject* parent)
    : AppDatabase(databaseFile(directories), parent) {}

AppDatabase::AppDatabase(QString filePath, QObject* parent)
    : QObject(parent), filePath_(std::move(filePath)),
      worker_(std::make_unique<SerialWorker>(QStringLiteral("AppDatabase"))) {}

AppDatabase::~AppDatabase() {
    // Queued behind every submitted statement, so nothing submitted is lost; their futures
    // still finish, here.
    worker_->post([this] { connection_.reset(); });
    worker_.reset();
}

void AppDatabase::execute(const std::function<void(DatabaseConnection&)>& body, bool isWrite,
                          DatabaseTables touched) {
    if (!connection_) {
        try {
            connection_ = std::make_unique<DatabaseConnection>(filePath_);
        } catch (const SQLite::Exception& e) {
            throw DatabaseException(QString::fromUtf8(e.what()), e.getErrorCode(),
                                    e.getExtendedErrorCode(), true);
        } catch (const DatabaseException& e) {
            throw DatabaseException(e.message(), e.errorCode(), e.extendedErrorCode(), true);
        }
    }
    if (isWrite && connection_->newerVersion())
        throw NewerDatabaseException(filePath_, connection_->newerVersion());
    if (!isWrite) {
        body(*connection_);
        return;
    }
    connection_->discardChanges(); // of a write that failed
    SQLite::Transaction transaction(connection_->sqlite(), SQLite::TransactionBehavior::IMMEDIATE);
    body(*connection_);
    transaction.commit();
    if (const RowChanges notes = connection_->takeNoteChanges();
        !notes.isEmpty() || (touched & DatabaseTable::Notes))
        emit notesChanged(notes);
    if (touched)
        emit tablesChanged(touched);
}

void AppDatabase::reportOutcome(std::exception_ptr error) {
    // Queued on this object's thread ahead of the statement's future; dropped when the object
    // is gone.
    QMetaObject::invokeMethod(
        this, [this, error = std::move(error)] { noteOutcome(error); }, Qt::QueuedConnection);
}

void AppDatabase::noteOutcome(const std::exception_ptr& error) {
    const QString problem = describeProblem(error);
    if (problem.isEmpty()) {
        // A failure of one statement (a constraint, a bad value) says nothing about the file.
        if (!error)
            problem_.clear();
        return;
    }
    if (!problem_.isEmpty())
        return;
    problem_ = problem;
    qCWarning(lcDatabase).noquote() << "[Database]" << problem;
    emit unusable(problem);
}

QString AppDatabase::describeProblem(const std::exception_ptr& error) const {
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const NewerDatabaseException& e) {
        return e.message();
    } catch (const DatabaseException& e) {
        QString why;
        switch (e.errorCode()) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            why = QStringLiteral("the file is damaged");
            break;
        case SQLITE_FULL:
            why = QStringLiteral("the disk is full");
            break;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
            why = QStringLiteral("the file or its folder cannot be written");
            break;
        case SQLITE_IOERR:
            why = QStringLiteral("the file cannot be read or written");
            break;
        default:
            if (!e.duringOpen())
                return {};
            why = e.message();
        }
        return QStringLiteral("The database %1 cannot be used: %2. Nothing is saved until this is "
                              "fixed; the file is left as it is.")
            .arg(filePath_, why);
    } catch (...) {
        return {};
    }
}

std::exception_ptr AppDatabase::translateException(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const SQLite::Exception& e) {
        return std::make_exception_ptr(DatabaseException(
            QString::fromUtf8(e.what()), e.getErrorCode(), e.getExtendedErrorCode()));
    } catch (...) {
        return error;
    }
}

} // namespace zorvik
