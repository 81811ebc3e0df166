#include "app/features/notes/data/transfer/NoteTransfer.h"

#include "app/common/ToastService.h"
#include "app/features/notes/data/transfer/NoteBundle.h"
#include "app/features/notes/data/transfer/NoteImportReader.h"
#include "app/features/notes/data/transfer/ZipArchive.h"
#include "app/features/notes/presentation/controllers/NotesController.h"

#include <QPromise>
#include <QSaveFile>
#include <QtConcurrent>

#include <memory>

namespace zorvik {
NoteTransfer::NoteTransfer(NotesController& notes, ToastService& toasts,
                           std::function<QDateTime()> clock, QObject* parent)
    : QObject(parent), notes_(notes), toasts_(toasts), clock_(std::move(clock)) {}

bool NoteTransfer::exportNote(const Note& note, const QString& path) {
    if (!writeFile(path, NoteBundle::markdownOf(note).toUtf8()))
        return false;
    toasts_.showSuccess(QStringLiteral("Note exported successfully"));
    return true;
}

bool NoteTransfer::exportAll(const QString& path, const QDateTime& exportedAt) {
    const QList<Note>& notes = notes_.allNotes();
    if (notes.isEmpty()) {
        toasts_.showInfo(QStringLiteral("No notes to export"));
        return false;
    }
    QByteArray bundle;
    try {
        bundle = NoteBundle::write(notes, exportedAt);
    } catch (const ZipArchive::Error& error) {
        toasts_.showError(QStringLiteral("Export failed: %1").arg(QString::fromUtf8(error.what())));
        return false;
    }
    if (!writeFile(path, bundle))
        return false;
    toasts_.showSuccess(QStringLiteral("Exported %1 notes").arg(notes.size()));
    return true;
}

bool NoteTransfer::writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    toasts_.showError(QStringLiteral("Export failed: %1").arg(file.errorString()));
    return false;
}

QFuture<void> NoteTransfer::importFiles(const QList<ImportFile>& files) {
    QSet<QString> known;
    for (const Note& note : notes_.allNotes()) {
        if (note.raw())
            known.insert(*note.raw());
    }
    auto run = std::make_shared<ImportRun>();
    run->done.start();
    QFuture<void> done = run->done.future();
    // Reading and unpacking can take seconds for a large bundle: off the GUI thread.
    QtConcurrent::run([files, known = std::move(known), run]() mutable {
        NoteImportReader reader(std::move(known));
        for (const ImportFile& file : files) {
            try {
                NoteImportReader::FileResult result = reader.readFile(file.path, file.name);
                run->drafts.append(result.drafts);
                run->skipped += result.skipped;
            } catch (const NoteImportReader::FileError& error) {
                ++run->skipped;
                run->failed << file.name;
                run->errors << QStringLiteral("Could not import %1: %2")
                                   .arg(file.name, QString::fromUtf8(error.what()));
            }
        }
    }).then(this, [this, run] {
        for (const QString& error : std::as_const(run->errors))
            toasts_.showError(error);
        storeNext(run);
    });
    return done;
}

// One note after the other; only the ones stored count.
void NoteTransfer::storeNext(const std::shared_ptr<ImportRun>& run) {
    if (run->drafts.isEmpty()) {
        const QString text = summary(run->imported, run->skipped);
        if (run->failed.isEmpty())
            toasts_.showSuccess(text);
        else
            toasts_.showWarning(text + QStringLiteral(" — could not import: ") +
                                run->failed.join(QStringLiteral(", ")));
        run->done.finish();
        return;
    }
    const NoteDraft draft = run->drafts.takeFirst();
    notes_.addNote(draft.title, draft.content, draft.tags, draft.raw, draft.createdAt)
        .then(this, [this, run](bool stored) {
            if (stored)
                ++run->imported;
            storeNext(run);
        });
}

QString NoteTransfer::summary(int imported, int skipped) {
    QString text = QStringLiteral("Imported %1 notes").arg(imported);
    if (skipped > 0)
        text += QStringLiteral(" (%1 skipped — already exist)").arg(skipped);
    return text;
}

} // namespace zorvik
