#pragma once

#include "app/features/notes/domain/entities/Note.h"

#include <QFuture>

namespace zorvik {

// Writing notes out as Markdown files and reading them back in, as the search page asks for it.
// Each operation first asks the user for a file; a cancelled dialog ends it silently. Each
// resolves once its work is done and its toast shown. The search page works without one; its
// export and import keys then do nothing.
class NotesTransfer {
public:
    virtual ~NotesTransfer() = default;
    virtual QFuture<void> exportNote(const Note& note) = 0;
    virtual QFuture<void> exportAllNotes() = 0;
    virtual QFuture<void> importNotes() = 0;
    // While a file dialog is open it has the keyboard to itself.
    virtual bool isDialogOpen() const = 0;
};

} // namespace zorvik
