#pragma once

#include "app/features/notes/domain/repositories/NotesRepository.h"

#include <memory>

namespace zorvik {

// All notes, now and after every change.
class WatchAllNotes {
public:
    explicit WatchAllNotes(std::shared_ptr<NotesRepository> repository)
        : repository_(std::move(repository)) {}

    std::unique_ptr<NotesStream> operator()() const;

private:
    std::shared_ptr<NotesRepository> repository_;
};

} // namespace zorvik
