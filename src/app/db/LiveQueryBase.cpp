/*
 * Schedules the runs of a live query so that only one is in flight at a time. A change to a
 * watched table during a run only marks the query stale, and finishing that run starts the next
 * one.
 */
#include "app/db/LiveQueryBase.h"

#include "app/db/AppDatabase.h"
#include "ground/logging/LogCategories.h"

namespace zorvik {

LiveQueryBase::LiveQueryBase(AppDatabase& database, DatabaseTables tables, QObject* parent)
    : QObject(parent), database_(&database), tables_(tables) {
    // The database emits from its worker thread, so this arrives queued on our own thread.
    connect(&database, &AppDatabase::tablesChanged, this, &LiveQueryBase::onTablesChanged);
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Skipped while a run started by an earlier table change is still in flight.
            if (!running_)
                start();
        },
        Qt::QueuedConnection);
}

void LiveQueryBase::start() {
    // The AppDatabase may already be destroyed; the QPointer then reads null and nothing runs.
    if (!database_)
        return;
    running_ = true;
    stale_ = false;
    submit(*database_);
}

void LiveQueryBase::onTablesChanged(DatabaseTables changed) {
    if (!(changed & tables_))
        return;
    if (running_)
        stale_ = true;
    else
        start();
}

void LiveQueryBase::runSucceeded() {
    finishRun();
    emit updated();
}

void LiveQueryBase::runFailed(const QString& message) {
    qCWarning(lcDatabase).noquote() << "[Database] live query failed:" << message;
    finishRun();
    emit failed(message);
}

void LiveQueryBase::finishRun() {
    running_ = false;
    if (stale_)
        start();
}

} // namespace zorvik
