#pragma once

#include "app/features/notes/data/datasources/NoteModelStream.h"
#include "app/features/notes/data/models/NoteModel.h"

#include <QFuture>

#include <memory>

namespace zorvik {

// Reads and writes the table "notes". Every failure arrives as an AppException whose message
// starts "Error while".
class NotesLocalDataSource {
public:
    virtual ~NotesLocalDataSource() = default;

    // The new row's id.
    virtual QFuture<qint64> insertNote(const NoteModel& model) = 0;
    // All rows in one transaction: every one stored or none. The number stored.
    virtual QFuture<qsizetype> insertNotes(const QList<NoteModel>& models) = 0;
    // Replaces all columns of the row with the model's id; false when no such row exists.
    virtual QFuture<bool> updateNote(const NoteModel& model) = 0;
    // True when a row was deleted.
    virtual QFuture<bool> deleteNote(qint64 id) = 0;
    // Every row in ascending id order, then the rows each write through this connection
    // changed; rows come without their raw text.
    virtual std::unique_ptr<NoteModelStream> watchAllNotes() = 0;
    // The raw text of one note; null without one.
    virtual QFuture<std::optional<QString>> rawTextOf(qint64 id) = 0;
    // Every row with its raw text, in ascending id order.
    virtual QFuture<QList<NoteModel>> readAllNotes() = 0;
};

} // namespace zorvik
