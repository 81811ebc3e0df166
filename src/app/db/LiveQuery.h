#pragma once

#include "app/db/AppDatabase.h"
#include "app/db/DatabaseException.h"
#include "app/db/LiveQueryBase.h"

#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace zorvik {

class DatabaseConnection;

// A watched query ("watch stream"): runs `query` on the database's worker once the event loop
// turns (so receivers connected right after construction get the first result) and again
// after every committed write through the same AppDatabase that touched one of `tables`, and
// emits updated() (or failed()) on this object's thread. Writes through another AppDatabase
// (another engine's connection) do not re-run it. Destroying the object ends the subscription;
// a result still in flight is dropped. Runs are coalesced: writes that land during a run cause
// one more run. The query runs on the worker, so it must capture values only.
template <typename T> class LiveQuery : public LiveQueryBase {
public:
    using Query = std::function<T(DatabaseConnection&)>;

    LiveQuery(AppDatabase& database, DatabaseTables tables, Query query, QObject* parent = nullptr)
        : LiveQueryBase(database, tables, parent), query_(std::move(query)) {}

    // The latest result; empty until the first run has succeeded.
    const std::optional<T>& value() const { return value_; }

private:
    void submit(AppDatabase& database) override {
        database.read(query_).then(this, [this](QFuture<T> run) {
            try {
                run.waitForFinished(); // rethrows the query's exception
                if (run.resultCount() == 0)
                    throw DatabaseException(QStringLiteral("The query was cancelled"));
                value_ = run.result(); // takeResult() would reset the finished state
            } catch (const std::exception& e) {
                runFailed(QString::fromUtf8(e.what()));
                return;
            } catch (...) {
                runFailed(QStringLiteral("unknown error"));
                return;
            }
            runSucceeded();
        });
    }

    Query query_;
    std::optional<T> value_;
};

} // namespace zorvik
