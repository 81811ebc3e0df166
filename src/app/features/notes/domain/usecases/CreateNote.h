#pragma once

#include "app/features/notes/domain/repositories/NotesRepository.h"

#include <memory>

namespace zorvik {

// Stores a new note and resolves with its id, or many at once and resolves with their number.
class CreateNote {
public:
    explicit CreateNote(std::shared_ptr<NotesRepository> repository)
        : repository_(std::move(repository)) {}

    QFuture<qint64> operator()(const Note& note) const;
    QFuture<qsizetype> operator()(const QList<Note>& notes) const;

private:
    std::shared_ptr<NotesRepository> repository_;
};

} // namespace zorvik
