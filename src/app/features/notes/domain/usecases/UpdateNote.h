#pragma once

#include "app/features/notes/domain/repositories/NotesRepository.h"

#include <memory>

namespace zorvik {

// Replaces the stored note with the same id; resolves with false when there is none.
class UpdateNote {
public:
    explicit UpdateNote(std::shared_ptr<NotesRepository> repository)
        : repository_(std::move(repository)) {}

    QFuture<bool> operator()(const Note& note) const;

private:
    std::shared_ptr<NotesRepository> repository_;
};

} // namespace zorvik
