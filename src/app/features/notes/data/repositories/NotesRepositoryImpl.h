/*
 * Declares the repository that turns the domain's Note calls into data-source calls. It shares
 * ownership of the data source, and each override returns the data source's future or stream,
 * converted to entities wherever the result holds notes.
 */
#pragma once

#include "app/features/notes/domain/repositories/NotesRepository.h"

#include <memory>

namespace zorvik {

class NotesLocalDataSource;

// Converts between notes and the data source's models; adds nothing else.
class NotesRepositoryImpl : public NotesRepository {
public:
    explicit NotesRepositoryImpl(std::shared_ptr<NotesLocalDataSource> dataSource);

    QFuture<qint64> createNote(const Note& note) override;
    QFuture<qsizetype> createNotes(const QList<Note>& notes) override;
    QFuture<bool> updateNote(const Note& note) override;
    QFuture<bool> deleteNote(qint64 id) override;
    std::unique_ptr<NotesStream> watchAllNotes() override;
    QFuture<std::optional<QString>> rawTextOf(qint64 id) override;
    QFuture<QList<Note>> readAllNotes() override;

private:
    std::shared_ptr<NotesLocalDataSource> dataSource_;
};

} // namespace zorvik
