/*
 * Passes reads through to the repository: one note's raw text by id, or every stored note.
 */
#include "app/features/notes/domain/usecases/ReadStoredNotes.h"

namespace zorvik {

QFuture<std::optional<QString>> ReadStoredNotes::operator()(qint64 id) const {
    return repository_->rawTextOf(id);
}

QFuture<QList<Note>> ReadStoredNotes::operator()() const {
    return repository_->readAllNotes();
}

} // namespace zorvik
