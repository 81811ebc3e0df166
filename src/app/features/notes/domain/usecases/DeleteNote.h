#pragma once

#include "app/features/notes/domain/repositories/NotesRepository.h"

#include <memory>

namespace zorvik {

// Deletes the note with that id; resolves with false when there is none.
class DeleteNote {
public:
    explicit DeleteNote(std::shared_ptr<NotesRepository> repository)
        : repository_(std::move(repository)) {}

    QFuture<bool> operator()(qint64 id) const;

private:
    std::shared_ptr<NotesRepository> repository_;
};

} // namespace zorvik
