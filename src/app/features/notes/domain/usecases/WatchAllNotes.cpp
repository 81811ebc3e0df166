/*
 * Hands out the repository's stream of all notes, owned by the caller.
 */
#include "app/features/notes/domain/usecases/WatchAllNotes.h"

namespace zorvik {

std::unique_ptr<NotesStream> WatchAllNotes::operator()() const {
    return repository_->watchAllNotes();
}

} // namespace zorvik
