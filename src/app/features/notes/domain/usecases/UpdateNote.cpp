/*
 * Passes a note update straight through to the repository unchanged.
 */
#include "app/features/notes/domain/usecases/UpdateNote.h"

namespace zorvik {

QFuture<bool> UpdateNote::operator()(const Note& note) const {
    return repository_->updateNote(note);
}

} // namespace zorvik
