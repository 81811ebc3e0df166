#pragma once

#include "app/features/notes/domain/entities/Note.h"

namespace zorvik {

// Writing notes out as Markdown files and reading them back in, as the search page asks for it.
// The search page works without one; its export and import keys then do nothing.
class NotesTransfer {
public:
    virtual ~NotesTransfer() = default;
    virtual void exportNote(const Note& note) = 0;
    virtual void exportAllNotes() = 0;
    virtual void importNotes() = 0;
};

} // namespace zorvik
