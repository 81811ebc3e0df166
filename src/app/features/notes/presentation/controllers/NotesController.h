#pragma once

#include "app/features/notes/domain/entities/Note.h"
#include "app/features/notes/presentation/controllers/NotesListModel.h"
#include "ground/async/Clock.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace zorvik {

class CreateNote;
class DeleteNote;
class NotesStream;
class ReadStoredNotes;
class ToastService;
class UpdateNote;
class WatchAllNotes;

// Keeps the live list of all notes and creates, updates and deletes them, telling the user with
// a toast. Operations never fail their future: a failure is kept in errorMessage, shown as an
// error toast, and the result is false. The list holds no raw texts: they are read on demand.
class NotesController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(zorvik::NotesListModel* notes READ notes CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
public:
    // Starts watching the notes at once.
    NotesController(std::shared_ptr<CreateNote> createNote, std::shared_ptr<UpdateNote> updateNote,
                    std::shared_ptr<DeleteNote> deleteNote,
                    std::shared_ptr<WatchAllNotes> watchAllNotes,
                    std::shared_ptr<ReadStoredNotes> readStored,
                    std::shared_ptr<ToastService> toasts, Clock& clock = Clock::system(),
                    QObject* parent = nullptr);
    ~NotesController() override;

    static NotesController* create(QQmlEngine* qml, QJSEngine*);

    // The complete table as the watch stream has delivered it, in ascending id order, every
    // note without its raw text.
    const QList<Note>& allNotes() const { return model_.notes(); }
    NotesListModel* notes() { return &model_; }
    bool isLoading() const { return isLoading_; }
    const QString& errorMessage() const { return errorMessage_; }

    // A null creation time means now.
    QFuture<bool> addNote(const QString& title, const QString& content,
                          const std::optional<QStringList>& tags, const std::optional<QString>& raw,
                          const std::optional<QDateTime>& createdAt = std::nullopt);
    // Many new notes in one write, every one stored or none; no toast on success. A note
    // without a creation time gets now.
    QFuture<bool> addNotes(const QList<Note>& notes);
    // A null creation time replaces the stored one by now.
    QFuture<bool> modifyNote(qint64 id, const QString& title, const QString& content,
                             const std::optional<QStringList>& tags,
                             const std::optional<QString>& raw,
                             const std::optional<QDateTime>& createdAt = std::nullopt);
    QFuture<bool> removeNote(qint64 id);
    // Deletes the notes listed now, one after the other; stops at the first failure, keeping
    // the deletions before it. No toast on success.
    QFuture<bool> removeAllNotes();

    // Reads from the store what allNotes leaves there. They fail their future on a failure.
    QFuture<std::optional<QString>> rawTextOf(qint64 id) const;
    QFuture<QList<Note>> readNotesWithRawText() const;

signals:
    void allNotesChanged();
    void isLoadingChanged();
    void errorMessageChanged();

private:
    struct Outcome {
        QString successToast; // empty: no toast
        QString failurePrefix;
    };

    void watch();
    void setLoading(bool loading);
    void setErrorMessage(const QString& message);
    // Runs the operation with isLoading set, and turns its end into the result, toasts included.
    QFuture<bool> perform(const std::function<QFuture<void>()>& operation, const Outcome& outcome);
    bool succeed(const Outcome& outcome);
    bool fail(const Outcome& outcome, const QString& failureText);
    QFuture<void> removeInOrder(std::shared_ptr<const QList<qint64>> ids, qsizetype next);

    std::shared_ptr<CreateNote> createNote_;
    std::shared_ptr<UpdateNote> updateNote_;
    std::shared_ptr<DeleteNote> deleteNote_;
    std::shared_ptr<WatchAllNotes> watchAllNotes_;
    std::shared_ptr<ReadStoredNotes> readStored_;
    std::shared_ptr<ToastService> toasts_;
    Clock& clock_;
    std::unique_ptr<NotesStream> subscription_;
    NotesListModel model_;
    bool isLoading_ = false;
    QString errorMessage_;
};

} // namespace zorvik
