#include "app/db/AppDatabase.h"

#include "app/db/DatabaseConnection.h"
#include "app/db/DatabaseException.h"
#include "platform/AppDirectories.h"

#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Transaction.h>

#include <QDir>

namespace zorvik {
namespace {

QString fileIn(const QString& folder) {
    return folder.isEmpty() ? QString() : QDir(folder).filePath(AppDatabase::kFileName);
}

} // namespace

AppDatabase::AppDatabase(const AppDirectories& directories, QObject* parent)
    : AppDatabase(fileIn(directories.appDataDir()), parent) {}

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
    if (!connection_)
        connection_ = std::make_unique<DatabaseConnection>(filePath_);
    if (!isWrite) {
        body(*connection_);
        return;
    }
    SQLite::Transaction transaction(connection_->sqlite(), SQLite::TransactionBehavior::IMMEDIATE);
    body(*connection_);
    transaction.commit();
    if (touched)
        emit tablesChanged(touched);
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
