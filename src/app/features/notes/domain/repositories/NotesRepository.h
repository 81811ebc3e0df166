#pragma once

#include "app/features/notes/domain/entities/Note.h"
#include "app/features/notes/domain/repositories/NotesStream.h"

#include <QFuture>

#include <memory>

namespace zorvik {

// The notes store as the rest of the App sees it.
class NotesRepository {
public:
    virtual ~NotesRepository() = default;

    virtual QFuture<qint64> createNote(const Note& note) = 0;
    // Every note stored or none; resolves with their number.
    virtual QFuture<qsizetype> createNotes(const QList<Note>& notes) = 0;
    virtual QFuture<bool> updateNote(const Note& note) = 0;
    virtual QFuture<bool> deleteNote(qint64 id) = 0;
    virtual std::unique_ptr<NotesStream> watchAllNotes() = 0;
    // The stream leaves the raw text in the store: it is read when needed.
    virtual QFuture<std::optional<QString>> rawTextOf(qint64 id) = 0;
    // Every note with its raw text.
    virtual QFuture<QList<Note>> readAllNotes() = 0;
};

} // namespace zorvik
