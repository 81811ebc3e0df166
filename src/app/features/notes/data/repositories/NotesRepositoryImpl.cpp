/*
 * Adapts the notes data source to the domain repository. Each call converts Note entities to
 * NoteModels on the way in and back on the way out, and otherwise forwards to the data source,
 * whose futures and failures pass through unchanged. Watching wraps the source stream in a
 * NotesStream that owns it.
 */
#include "app/features/notes/data/repositories/NotesRepositoryImpl.h"

#include "app/features/notes/data/datasources/NotesLocalDataSource.h"

namespace zorvik {

NotesRepositoryImpl::NotesRepositoryImpl(std::shared_ptr<NotesLocalDataSource> dataSource)
    : dataSource_(std::move(dataSource)) {}

QFuture<qint64> NotesRepositoryImpl::createNote(const Note& note) {
    return dataSource_->insertNote(NoteModel::fromEntity(note));
}

QFuture<qsizetype> NotesRepositoryImpl::createNotes(const QList<Note>& notes) {
    QList<NoteModel> models;
    models.reserve(notes.size());
    for (const Note& note : notes)
        models.append(NoteModel::fromEntity(note));
    return dataSource_->insertNotes(models);
}

QFuture<bool> NotesRepositoryImpl::updateNote(const Note& note) {
    return dataSource_->updateNote(NoteModel::fromEntity(note));
}

QFuture<bool> NotesRepositoryImpl::deleteNote(qint64 id) {
    return dataSource_->deleteNote(id);
}

std::unique_ptr<NotesStream> NotesRepositoryImpl::watchAllNotes() {
    auto stream = std::make_unique<NotesStream>();
    NotesStream* target = stream.get();
    // release hands the source over to Qt ownership. setParent below makes the stream delete it,
    // so ending the stream also ends the source's subscription.
    NoteModelStream* source = dataSource_->watchAllNotes().release();
    source->setParent(target); // the source goes with the stream
    QObject::connect(source, &NoteModelStream::delivered, target,
                     [target](const NoteModelsChange& change) {
                         emit target->delivered(change.mapped(&NoteModel::toEntity));
                     });
    QObject::connect(source, &NoteModelStream::failed, target, &NotesStream::failed);
    return stream;
}

QFuture<std::optional<QString>> NotesRepositoryImpl::rawTextOf(qint64 id) {
    return dataSource_->rawTextOf(id);
}

QFuture<QList<Note>> NotesRepositoryImpl::readAllNotes() {
    // A failure of the data source's future skips this continuation and reaches the caller as it
    // came.
    return dataSource_->readAllNotes().then([](const QList<NoteModel>& models) {
        QList<Note> notes;
        notes.reserve(models.size());
        for (const NoteModel& model : models)
            notes.append(model.toEntity());
        return notes;
    });
}

} // namespace zorvik
