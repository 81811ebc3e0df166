#include "app/db/NotesWatch.h"

#include "app/db/AppDatabase.h"
#include "app/db/DatabaseConnection.h"
#include "app/db/DatabaseException.h"
#include "ground/logging/LogCategories.h"

#include <algorithm>

namespace zorvik {

NotesWatch::NotesWatch(AppDatabase& database, QObject* parent)
    : QObject(parent), database_(&database) {
    // Emitted on the database's worker: arrives queued, in commit order.
    connect(&database, &AppDatabase::notesChanged, this, &NotesWatch::readChanged);
    QMetaObject::invokeMethod(this, &NotesWatch::readEveryRow, Qt::QueuedConnection);
}

void NotesWatch::readEveryRow() {
    if (!database_ || !readEveryRowNext_)
        return;
    readEveryRowNext_ = false;
    deliver(database_->read([](DatabaseConnection& connection) {
        return Change{true, connection.notes().selectListed(), {}};
    }));
}

// The read runs on the worker after the write, so it sees the rows as that write left them or
// later; a row gone by then counts as removed. A write without rows named may have changed any.
void NotesWatch::readChanged(const RowChanges& changes) {
    if (!database_)
        return;
    if (readEveryRowNext_ || changes.isEmpty()) {
        readEveryRowNext_ = true;
        readEveryRow();
        return;
    }
    deliver(database_->read([changes](DatabaseConnection& connection) {
        Change change{false, connection.notes().selectListed(changes.written), {}};
        QSet<qint64> removed = changes.deleted;
        removed.unite(changes.written);
        for (const db::Note& row : change.rows)
            removed.remove(row.id);
        change.removed = removed.values();
        std::sort(change.removed.begin(), change.removed.end());
        return change;
    }));
}

void NotesWatch::deliver(QFuture<Change> read) {
    read.then(this, [this](QFuture<Change> run) {
        Change change;
        try {
            run.waitForFinished(); // rethrows the read's exception
            if (run.resultCount() == 0)
                throw DatabaseException(QStringLiteral("The query was cancelled"));
            change = run.result(); // takeResult() would reset the finished state
        } catch (const std::exception& e) {
            readEveryRowNext_ = true;
            qCWarning(lcDatabase).noquote() << "[Database] notes watch failed:" << e.what();
            emit failed(QString::fromUtf8(e.what()));
            return;
        }
        emit changed(change);
    });
}

} // namespace zorvik
