#pragma once

#include "app/core/utils/RowsChange.h"
#include "app/db/Note.h"
#include "app/db/RowChanges.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>

namespace zorvik {

class AppDatabase;

// The live stream of the table "notes", as changes: every row once the event loop turns, and
// after each committed write through the same AppDatabase only the rows it touched, read again
// by id. Rows come without their raw text, which stays in the database. Writes through another
// AppDatabase are not seen. After a failed read, and after a write that named the notes but
// whose rows SQLite did not report, every row is read again. Destroying
// the object ends the stream; a read still in flight is dropped.
class NotesWatch : public QObject {
    Q_OBJECT
public:
    using Change = RowsChange<db::Note>;

    explicit NotesWatch(AppDatabase& database, QObject* parent = nullptr);

signals:
    void changed(const zorvik::NotesWatch::Change& change);
    void failed(const QString& message);

private:
    void readEveryRow();
    void readChanged(const RowChanges& changes);
    void deliver(QFuture<Change> read);

    QPointer<AppDatabase> database_;
    bool readEveryRowNext_ = true;
};

} // namespace zorvik
