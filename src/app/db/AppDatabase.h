#pragma once

#include "app/db/DatabaseTable.h"
#include "app/db/RowChanges.h"
#include "ground/async/SerialWorker.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace zorvik {

class AppDirectories;
class DatabaseConnection;

// The App's SQLite database ("my_database.sqlite" in the application data folder). Each object
// has its own worker thread that owns its one connection: every statement of this object runs
// there, in the order submitted. The file is opened, set up and migrated by the first statement;
// when that fails, the next statement tries again.
//
// Call read() and write() on the thread that owns the object (the GUI thread); they return at
// once, and the future finishes through that thread's event loop (never block on it there).
// The future carries the work's result, or fails with the exception the work threw: SQLite's
// failures arrive as DatabaseException (a QException, so the future transports it with its type), a
// left-out required column as MissingColumnException. Attach continuations with a context object
// (future.then(this, ...)) to get them on that object's thread. The work runs on the worker thread:
// capture values, not GUI objects.
class AppDatabase : public QObject {
    Q_OBJECT
public:
    static constexpr int schemaVersion = 5;
    static constexpr const char* kFileName = "my_database.sqlite";

    // The file in the application data folder; an unavailable folder fails every statement.
    explicit AppDatabase(const AppDirectories& directories, QObject* parent = nullptr);
    // An explicit database file, for tests.
    explicit AppDatabase(QString filePath, QObject* parent = nullptr);
    // Runs what was submitted before, then closes the connection.
    ~AppDatabase() override;

    const QString& filePath() const { return filePath_; }

    // Runs work(DatabaseConnection&) on the worker.
    template <typename Work> auto read(Work work) {
        return submit(std::move(work), DatabaseTables());
    }

    // Runs work(DatabaseConnection&) on the worker inside one transaction (BEGIN IMMEDIATE): all
    // of it is stored or, when it throws, none. After the commit, the live queries of this object
    // that read one of `touched` run again.
    template <typename Work> auto write(Work work, DatabaseTables touched) {
        return submit(std::move(work), touched, true);
    }

    // Why the file cannot be used, while it cannot; empty once a statement succeeds again.
    const QString& problem() const { return problem_; }

signals:
    // Emitted on the worker thread after a committed write.
    void tablesChanged(zorvik::DatabaseTables tables);
    // Emitted on the worker thread after a committed write that changed rows of "notes" or named
    // them as touched, before tablesChanged. Empty when SQLite reported no row: nothing changed,
    // or a statement its update hook misses did (a DROP TABLE, a DELETE without WHERE).
    void notesChanged(const zorvik::RowChanges& changes);
    // The file cannot be used (damaged, not writable, a full disk, a newer version): once when
    // that starts, again only after a statement has succeeded in between. The message names the
    // file.
    void unusable(const QString& message);

private:
    template <typename Work> using Result = std::invoke_result_t<Work&, DatabaseConnection&>;

    template <typename Work>
    QFuture<Result<Work>> submit(Work work, DatabaseTables touched, bool isWrite = false) {
        using T = Result<Work>;
        return worker_->run([this, work = std::move(work), touched, isWrite]() mutable -> T {
            try {
                if constexpr (std::is_void_v<T>) {
                    execute([&](DatabaseConnection& connection) { work(connection); }, isWrite,
                            touched);
                    reportOutcome(nullptr);
                } else {
                    std::optional<T> value;
                    execute(
                        [&](DatabaseConnection& connection) { value.emplace(work(connection)); },
                        isWrite, touched);
                    reportOutcome(nullptr);
                    return std::move(*value);
                }
            } catch (...) {
                const std::exception_ptr error = translateException(std::current_exception());
                reportOutcome(error);
                std::rethrow_exception(error);
            }
        });
    }

    // On the worker: opens the connection when needed and runs the body, as one transaction for
    // a write, announcing the touched tables after its commit.
    void execute(const std::function<void(DatabaseConnection&)>& body, bool isWrite,
                 DatabaseTables touched);
    // SQLite's exceptions become DatabaseException; every other exception passes unchanged.
    static std::exception_ptr translateException(std::exception_ptr error);
    // On the worker: hands the outcome of a statement to this object's thread, where it arrives
    // before the statement's future finishes.
    void reportOutcome(std::exception_ptr error);
    // On this object's thread: tracks whether the file is usable and says when it stops being.
    void noteOutcome(const std::exception_ptr& error);
    QString describeProblem(const std::exception_ptr& error) const;

    QString filePath_;
    QString problem_;                                // on this object's thread
    std::unique_ptr<DatabaseConnection> connection_; // used only on the worker
    // Last, so it goes first: it runs what was submitted while the connection still exists.
    std::unique_ptr<SerialWorker> worker_;
};

} // namespace zorvik
