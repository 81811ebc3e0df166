#pragma once

#include "app/db/DatabaseTable.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace zorvik {

class AppDatabase;

// The untyped part of a live query: when it runs again and what it tells its receivers. The
// query runs on the database's worker; the signals come on the thread of this object.
class LiveQueryBase : public QObject {
    Q_OBJECT
signals:
    // A new result is available through value().
    void updated();
    // The latest run failed; the query runs again after the next write to its tables.
    void failed(const QString& message);

protected:
    // The first run starts from the event loop, once the derived object is built and its
    // receivers are connected.
    LiveQueryBase(AppDatabase& database, DatabaseTables tables, QObject* parent);

    // Submits the query; the derived class reports back with runSucceeded or runFailed.
    virtual void submit(AppDatabase& database) = 0;
    void runSucceeded();
    void runFailed(const QString& message);

private:
    void start();
    void onTablesChanged(DatabaseTables changed);
    void finishRun();

    QPointer<AppDatabase> database_;
    DatabaseTables tables_;
    bool running_ = false;
    bool stale_ = false; // a write landed while running: run again
};

} // namespace zorvik
