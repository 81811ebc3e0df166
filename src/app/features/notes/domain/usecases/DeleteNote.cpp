/*
 * Passes a deletion by id straight through to the repository.
 */
#include "app/features/notes/domain/usecases/DeleteNote.h"

namespace zorvik {

QFuture<bool> DeleteNote::operator()(qint64 id) const {
    return repository_->deleteNote(id);
}

} // namespace zorvik
