/*
 * Declares the notes data source backed by AppDatabase. It shares ownership of the database, which
 * stays alive at least as long as this object, and each method returns a future or stream whose
 * failures carry an "Error while" prefix.
 */
#pragma once

#include "app/features/notes/data/datasources/NotesLocalDataSource.h"

#include <memory>

namespace zorvik {

class AppDatabase;

class NotesLocalDataSourceImpl : public NotesLocalDataSource {
public:
    explicit NotesLocalDataSourceImpl(std::shared_ptr<AppDatabase> database);

    QFuture<qint64> insertNote(const NoteModel& model) override;
    QFuture<qsizetype> insertNotes(const QList<NoteModel>& models) override;
    QFuture<bool> updateNote(const NoteModel& model) override;
    QFuture<bool> deleteNote(qint64 id) override;
    std::unique_ptr<NoteModelStream> watchAllNotes() override;
    QFuture<std::optional<QString>> rawTextOf(qint64 id) override;
    QFuture<QList<NoteModel>> readAllNotes() override;

private:
    std::shared_ptr<AppDatabase> database_;
};

} // namespace zorvik
