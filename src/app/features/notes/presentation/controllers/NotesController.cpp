/*
 * Runs every note operation through perform, which sets isLoading, clears the previous error and
 * turns the use case's future into a bool: true on success, false on any failure, with the
 * matching toast and log line. The constructor subscribes to the watch stream at once, and each
 * delivered change goes into the list model before allNotesChanged is emitted. Bulk deletion
 * copies the current ids and chains one delete after another through removeInOrder. Raw texts are
 * not kept in the model and are fetched straight from the read use case.
 */
#include "app/features/notes/presentation/controllers/NotesController.h"

#include "app/common/AppException.h"
#include "app/common/ToastService.h"
#include "app/core/engine/EngineSingleton.h"
#include "app/features/notes/domain/repositories/NotesStream.h"
#include "app/features/notes/domain/usecases/CreateNote.h"
#include "app/features/notes/domain/usecases/DeleteNote.h"
#include "app/features/notes/domain/usecases/ReadStoredNotes.h"
#include "app/features/notes/domain/usecases/UpdateNote.h"
#include "app/features/notes/domain/usecases/WatchAllNotes.h"
#include "ground/logging/LogCategories.h"

namespace zorvik {

NotesController::NotesController(std::shared_ptr<CreateNote> createNote,
                                 std::shared_ptr<UpdateNote> updateNote,
                                 std::shared_ptr<DeleteNote> deleteNote,
                                 std::shared_ptr<WatchAllNotes> watchAllNotes,
                                 std::shared_ptr<ReadStoredNotes> readStored,
                                 std::shared_ptr<ToastService> toasts, Clock& clock,
                                 QObject* parent)
    : QObject(parent), createNote_(std::move(createNote)), updateNote_(std::move(updateNote)),
      deleteNote_(std::move(deleteNote)), watchAllNotes_(std::move(watchAllNotes)),
      readStored_(std::move(readStored)), toasts_(std::move(toasts)), clock_(clock) {
    // Subscribing in the constructor means the model starts filling before any caller asks for
    // notes.
    watch();
}

NotesController::~NotesController() = default;

NotesController* NotesController::create(QQmlEngine* qml, QJSEngine*) {
    return engineSingleton<NotesController>(qml);
}

void NotesController::watch() {
    subscription_ = (*watchAllNotes_)();
    // The change is applied before the signal, so a listener that reads allNotes in its slot
    // already sees the new list.
    connect(subscription_.get(), &NotesStream::delivered, this, [this](const NotesChange& change) {
        model_.apply(change);
        emit allNotesChanged();
    });
    // A stream failure does not pass through perform, so isLoading is left as it is; only the
    // message and the error toast are set.
    connect(subscription_.get(), &NotesStream::failed, this, [this](const QString& message) {
        setErrorMessage(QStringLiteral("Error loading notes: ") + message);
        toasts_->showError(errorMessage_);
    });
}

QFuture<bool> NotesController::addNote(const QString& title, const QString& content,
                                       const std::optional<QStringList>& tags,
                                       const std::optional<QString>& raw,
                                       const std::optional<QDateTime>& createdAt) {
    return perform(
        [=, this] {
            // The default time is read when the operation runs, which is synchronously inside
            // perform, not when the write completes.
            const Note note(std::nullopt, title, content, tags, raw,
                            createdAt.value_or(clock_.localNow()));
            return (*createNote_)(note).then([](qint64 id) {
                // An id below 1 counts as a failed insert: the throw fails the future, and perform
                // turns it into the message "Error creating note: Could not create note".
                if (id < 1)
                    throw AppException(QStringLiteral("Could not create note"));
            });
        },
        {QStringLiteral("Note created successfully"), QStringLiteral("Error creating note: ")});
}

QFuture<bool> NotesController::addNotes(const QList<Note>& notes) {
    return perform(
        [=, this] {
            // One timestamp for the whole batch: every note without a time gets the same now.
            const QDateTime now = clock_.localNow();
            QList<Note> stamped;
            stamped.reserve(notes.size());
            // Ids are cleared so each note is stored as new; texts are passed on as UTF-8
            // unchanged.
            for (const Note& note : notes)
                stamped.append(Note::withUtf8Texts(std::nullopt, note.title(), note.contentUtf8(),
                                                   note.tags(), note.rawUtf8(),
                                                   note.createdAt().value_or(now)));
            // The count of stored notes is ignored; only a failed future makes the result false.
            return (*createNote_)(stamped).then([](qsizetype) {});
        },
        {QString(), QStringLiteral("Error creating note: ")});
}

QFuture<bool> NotesController::modifyNote(qint64 id, const QString& title, const QString& content,
                                          const std::optional<QStringList>& tags,
                                          const std::optional<QString>& raw,
                                          const std::optional<QDateTime>& createdAt) {
    return perform(
        [=, this] {
            const Note note(id, title, content, tags, raw, createdAt.value_or(clock_.localNow()));
            // A false result becomes a thrown AppException, so perform reports it with the update
            // prefix.
            return (*updateNote_)(note).then([](bool updated) {
                if (!updated)
                    throw AppException(QStringLiteral("Could not update note"));
            });
        },
        {QStringLiteral("Note updated successfully"), QStringLiteral("Error updating note: ")});
}

QFuture<bool> NotesController::removeNote(qint64 id) {
    return perform(
        [=, this] {
            return (*deleteNote_)(id).then([](bool deleted) {
                if (!deleted)
                    throw AppException(QStringLiteral("Could not delete note"));
            });
        },
        {QStringLiteral("Note deleted successfully"), QStringLiteral("Error deleting note: ")});
}

QFuture<bool> NotesController::removeAllNotes() {
    return perform(
        [this] {
            // The ids are copied up front because each deletion changes the list the watch stream
            // delivers; the shared pointer keeps the copy alive across the chained continuations.
            auto ids = std::make_shared<QList<qint64>>();
            for (const Note& note : allNotes()) {
                // Notes without an id cannot be deleted and are skipped.
                if (note.id())
                    ids->append(*note.id());
            }
            return removeInOrder(ids, 0);
        },
        {QString(), QStringLiteral("Error deleting all notes: ")});
}

QFuture<std::optional<QString>> NotesController::rawTextOf(qint64 id) const {
    return (*readStored_)(id);
}

QFuture<QList<Note>> NotesController::readNotesWithRawText() const {
    return (*readStored_)();
}

QFuture<void> NotesController::removeInOrder(std::shared_ptr<const QList<qint64>> ids,
                                             qsizetype next) {
    // Example: three ids give deletions with next 0, 1 and 2, and next 3 ends the chain with a
    // ready future; an empty list ends at once and perform reports success.
    if (next >= ids->size())
        return QtFuture::makeReadyFuture();
    // A note that is gone already is no failure: the aim is an empty table.
    return (*deleteNote_)(ids->at(next))
        .then(this, [this, ids, next](bool) { return removeInOrder(ids, next + 1); })
        .unwrap();
}

QFuture<bool> NotesController::perform(const std::function<QFuture<void>()>& operation,
                                       const Outcome& outcome) {
    // Clearing the message here makes errorMessage describe only the latest operation.
    setLoading(true);
    setErrorMessage(QString());
    QFuture<void> running;
    try {
        // A synchronous throw from the operation gives no future to chain on, so it becomes a
        // ready false result at once.
        running = operation();
    } catch (const std::exception& e) {
        return QtFuture::makeReadyFuture(fail(outcome, QString::fromUtf8(e.what())));
    }
    // Continuations run in this object's context; the first onFailed catches std::exception, the
    // second anything else, so the returned future always ends with a bool.
    return running.then(this, [this, outcome] { return succeed(outcome); })
        .onFailed(this,
                  [this, outcome](const std::exception& e) {
                      return fail(outcome, QString::fromUtf8(e.what()));
                  })
        .onFailed(this, [this, outcome] { return fail(outcome, QStringLiteral("unknown error")); });
}

bool NotesController::succeed(const Outcome& outcome) {
    // An empty successToast, as addNotes and removeAllNotes pass, shows nothing.
    if (!outcome.successToast.isEmpty())
        toasts_->showSuccess(outcome.successToast);
    setLoading(false);
    return true;
}

bool NotesController::fail(const Outcome& outcome, const QString& failureText) {
    // Example: prefix "Error deleting note: " and text "Could not delete note" give the full
    // message shown and logged.
    setErrorMessage(outcome.failurePrefix + failureText);
    qCWarning(lcNotes).noquote() << "[Notes]" << errorMessage_;
    toasts_->showError(errorMessage_);
    setLoading(false);
    return false;
}

void NotesController::setLoading(bool loading) {
    // The signal fires only on a real change, so bindings are not re-evaluated needlessly.
    if (isLoading_ == loading)
        return;
    isLoading_ = loading;
    emit isLoadingChanged();
}

void NotesController::setErrorMessage(const QString& message) {
    if (errorMessage_ == message)
        return;
    errorMessage_ = message;
    emit errorMessageChanged();
}

} // namespace zorvik
