#pragma once

#include "app/features/notes/data/transfer/NoteDraft.h"
#include "app/features/notes/data/transfer/NoteImportReader.h"
#include "app/features/notes/domain/entities/Note.h"
#include "app/features/notes/domain/transfer/NotesTransfer.h"
#include "ground/async/Clock.h"
#include "ground/async/SerialWorker.h"
#include "platform/FileDialogs.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QStringList>

#include <functional>
#include <memory>

namespace zorvik {

class NotesController;
class ToastService;

// Writes notes out to files and reads them back in, telling the user with toasts. Files are
// chosen in the platform's dialogs; the work runs off the GUI thread. Exports go through
// QSaveFile, so a failed write leaves the user's earlier file untouched. Imports read and store
// a batch of notes at a time; the summary counts as skipped only the notes already stored and
// names, with its reason, each file or note that could not be imported. One operation at a
// time: a request while one runs is ignored.
class NoteTransfer : public QObject, public NotesTransfer {
    Q_OBJECT
public:
    using ImportFile = FileDialogs::ChosenFile;
    // The object the dialogs open over (the engine's root view); may be null.
    using DialogAnchor = std::function<QObject*()>;

    NoteTransfer(NotesController& notes, ToastService& toasts, FileDialogs* dialogs,
                 DialogAnchor anchor, Clock& clock = Clock::system(), QObject* parent = nullptr);

    QFuture<void> exportNote(const Note& note) override;
    QFuture<void> exportAllNotes() override;
    QFuture<void> importNotes() override;
    bool isDialogOpen() const override { return dialogOpen_; }

    // The steps after the dialogs; true when written.
    QFuture<bool> exportNoteTo(const Note& note, const QString& path);
    QFuture<bool> exportAllTo(const QString& path, const QDateTime& exportedAt);
    // Resolves once every note has been stored and the summary toast shown.
    QFuture<void> importFiles(const QList<ImportFile>& files);

    using Failure = NoteImportReader::Failure;
    static QString summary(int imported, int skipped, const QList<Failure>& failures = {});

    // Notes read and then stored with one write; an import holds no more drafts at a time.
    static constexpr qsizetype kStoreBatch = 1'000;

private:
    struct ImportRun {
        std::unique_ptr<NoteImportReader> reader; // used on the worker only
        int imported = 0;
        int skipped = 0;
        QList<Failure> failures;
        QPromise<void> done;
    };

    // Runs the dialog, then the step with its answer, keeping other requests out meanwhile.
    template <typename Answer, typename Step>
    QFuture<void> afterDialog(QFuture<Answer> dialog, Step step);
    // The toast's text is made once the file is written.
    QFuture<bool> reportExport(QFuture<QString> written, std::function<QString()> success);
    void readNext(const std::shared_ptr<ImportRun>& run);
    void store(const std::shared_ptr<ImportRun>& run, QList<NoteDraft> drafts);
    void finish(const std::shared_ptr<ImportRun>& run);

    NotesController& notes_;
    ToastService& toasts_;
    FileDialogs* dialogs_;
    DialogAnchor anchor_;
    Clock& clock_;
    bool busy_ = false;
    bool dialogOpen_ = false;
    // Reads and writes the files. Last: it finishes what it was given before the rest goes.
    SerialWorker worker_{QStringLiteral("note-transfer")};
};

} // namespace zorvik
