#pragma once

#include "app/features/notes/domain/repositories/NotesRepository.h"

#include <memory>

namespace zorvik {

// Stores a new note; resolves with its id.
class CreateNote {
public:
    explicit CreateNote(std::shared_ptr<NotesRepository> repository)
        : repository_(std::move(repository)) {}

    QFuture<qint64> operator()(const Note& note) const;

private:
    std::shared_ptr<NotesRepository> repository_;
};

} // namespace zorvik
