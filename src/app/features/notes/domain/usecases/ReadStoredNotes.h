#pragma once

#include "app/features/notes/domain/repositories/NotesRepository.h"

#include <memory>

namespace zorvik {

// What the live list of notes leaves in the store: the raw text of one note, or every note with
// its raw text.
class ReadStoredNotes {
public:
    explicit ReadStoredNotes(std::shared_ptr<NotesRepository> repository)
        : repository_(std::move(repository)) {}

    QFuture<std::optional<QString>> operator()(qint64 id) const;
    QFuture<QList<Note>> operator()() const;

private:
    std::shared_ptr<NotesRepository> repository_;
};

} // namespace zorvik
