/*
 * Forwards note creation to the repository: one note resolves with its id, and a list resolves
 * with a count.
 */
#include "app/features/notes/domain/usecases/CreateNote.h"

namespace zorvik {

QFuture<qint64> CreateNote::operator()(const Note& note) const {
    return repository_->createNote(note);
}

QFuture<qsizetype> CreateNote::operator()(const QList<Note>& notes) const {
    return repository_->createNotes(notes);
}

} // namespace zorvik
