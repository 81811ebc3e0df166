#include "app/features/notes/domain/usecases/CreateNote.h"

namespace zorvik {

QFuture<qint64> CreateNote::operator()(const Note& note) const {
    return repository_->createNote(note);
}

} // namespace zorvik
