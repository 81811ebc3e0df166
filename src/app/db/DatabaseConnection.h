#pragma once

#include "app/db/ClipboardEntriesTable.h"
#include "app/db/NotesTable.h"
#include "app/db/RowChanges.h"

#include <SQLiteCpp/Database.h>

#include <QString>

namespace zorvik {

// The one SQLite connection of an AppDatabase, with its table objects. It lives on, and is used
// only on, that AppDatabase's worker thread.
class DatabaseConnection {
public:
    static constexpr int kBusyTimeoutMs = 5000;

    // Opens the file (creating it and its folder private to the user when missing), switches it
    // to write-ahead logging and migrates it to the current schema. Throws DatabaseException or
    // SQLite::Exception. A file of a newer schema version is opened for reading only and left
    // as it is.
    explicit DatabaseConnection(const QString& filePath);

    // The schema version of a file written by a newer version; 0 for a file of this one.
    int newerVersion() const { return newerVersion_; }

    DatabaseConnection(const DatabaseConnection&) = delete;
    DatabaseConnection& operator=(const DatabaseConnection&) = delete;

    // For statements the table objects do not offer; bind every value as a parameter.
    SQLite::Database& sqlite() { return database_; }
    NotesTable& notes() { return notes_; }
    ClipboardEntriesTable& clipboardEntries() { return clipboardEntries_; }

    // The rows of "notes" that the statements since the last call inserted, updated or deleted,
    // as SQLite itself reports them, whatever statement did it.
    RowChanges takeNoteChanges();
    // Forgets the changes of a write that was rolled back.
    void discardChanges() { noteChanges_ = {}; }

private:
    static void onRowChanged(void* self, int operation, const char* database, const char* table,
                             long long rowId);

    SQLite::Database database_;
    RowChanges noteChanges_;
    int newerVersion_ = 0;
    NotesTable notes_;
    ClipboardEntriesTable clipboardEntries_;
};

} // namespace zorvik
