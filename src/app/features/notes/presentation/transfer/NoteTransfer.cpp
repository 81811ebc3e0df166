/*
 * Exports one note or all notes and imports files, each begun from a file dialog whose answer
 * feeds a step run by afterDialog. While a transfer is under way it is busy, and a new request
 * returns a ready future at once. Exports read raw texts from the store, encode and write them on
 * the worker, and reportExport turns the outcome into a toast. An import is a chain sharing one
 * ImportRun: importFiles builds the reader, readNext and store alternate batch by batch, and
 * finish shows the summary and resolves the import's future.
 */
#include "app/features/notes/presentation/transfer/NoteTransfer.h"

#include "app/common/ToastService.h"
#include "app/features/notes/data/transfer/NoteBundle.h"
#include "app/features/notes/data/transfer/NoteFileName.h"
#include "app/features/notes/data/transfer/NoteImportReader.h"
#include "app/features/notes/data/transfer/ZipArchive.h"
#include "app/features/notes/presentation/controllers/NotesController.h"
#include "ground/logging/LogCategories.h"

#include <QDir>
#include <QSaveFile>
#include <QSet>

#include <memory>

namespace zorvik {

namespace {

// Empty when written, else why not.
QString saveFile(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // A short write comes without a reason; the next write gives the system's (a full disk).
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return file.errorString();
        done += written;
    }
    // commit() would put the file in place even when its own flush fails: flush first.
    return file.flush() && file.commit() ? QString() : file.errorString();
}

// Where a file went, as the toast says it: the home folder as "~".
QString shownPath(const QString& path) {
    const QString home = QDir::homePath() + QLatin1Char('/');
    // The home path is compared with its trailing slash: with home /home/u, "/home/u/Notes/a.md"
    // shows as "~/Notes/a.md" while "/home/uv/a.md" stays whole.
    return path.startsWith(home) ? QStringLiteral("~/") + path.mid(home.size()) : path;
}

} // namespace

NoteTransfer::NoteTransfer(NotesController& notes, ToastService& toasts, FileDialogs* dialogs,
                           DialogAnchor anchor, Clock& clock, QObject* parent)
    : QObject(parent), notes_(notes), toasts_(toasts), dialogs_(dialogs),
      anchor_(std::move(anchor)), clock_(clock) {}

QFuture<void> NoteTransfer::exportNote(const Note& note) {
    // Without dialogs, or while a transfer runs, nothing opens and the caller gets a ready future.
    if (busy_ || !dialogs_)
        return QtFuture::makeReadyFuture();
    const FileDialogs::SaveRequest request{QStringLiteral("Export Note"),
                                           NoteFileName::sanitize(note.title()) +
                                               QStringLiteral(".md"),
                                           {QStringLiteral("md")}};
    return afterDialog(dialogs_->chooseSavePath(anchor_ ? anchor_() : nullptr, request),
                       [this, note](const std::optional<QString>& path) {
                           // A cancelled dialog gives no path and ends quietly; the bool of a real
                           // export is dropped to fit the void chain.
                           return path ? exportNoteTo(note, *path).then([](bool) {})
                                       : QtFuture::makeReadyFuture();
                       });
}

QFuture<void> NoteTransfer::exportAllNotes() {
    if (busy_ || !dialogs_)
        return QtFuture::makeReadyFuture();
    // Checked before the dialog so an empty store never opens it; exportAllTo checks again since
    // notes can go while the dialog is open.
    if (notes_.allNotes().isEmpty()) {
        toasts_.showInfo(QStringLiteral("No notes to export"));
        return QtFuture::makeReadyFuture();
    }
    // Taken once so the default file name and the bundle's export time agree.
    const QDateTime now = clock_.localNow();
    const FileDialogs::SaveRequest request{
        QStringLiteral("Export All Notes"), NoteBundle::defaultName(now), {}};
    return afterDialog(dialogs_->chooseSavePath(anchor_ ? anchor_() : nullptr, request),
                       [this, now](const std::optional<QString>& path) {
                           return path ? exportAllTo(*path, now).then([](bool) {})
                                       : QtFuture::makeReadyFuture();
                       });
}

QFuture<void> NoteTransfer::importNotes() {
    if (busy_ || !dialogs_)
        return QtFuture::makeReadyFuture();
    const FileDialogs::OpenRequest request{
        QStringLiteral("Import Notes"), {QStringLiteral("zorvik"), QStringLiteral("md")}, true};
    return afterDialog(dialogs_->chooseFilesToOpen(anchor_ ? anchor_() : nullptr, request),
                       [this](const QList<ImportFile>& files) {
                           // An empty list, as from a cancelled dialog, ends the import at once
                           // with no toast.
                           return files.isEmpty() ? QtFuture::makeReadyFuture()
                                                  : importFiles(files);
                       });
}

template <typename Answer, typename Step>
QFuture<void> NoteTransfer::afterDialog(QFuture<Answer> dialog, Step step) {
    // Both flags are set before the dialog. dialogOpen_ drops as soon as the answer arrives, but
    // busy_ stays set until the step's whole chain has ended.
    busy_ = true;
    dialogOpen_ = true;
    return dialog
        .then(this,
              [this, step](const Answer& answer) {
                  dialogOpen_ = false;
                  return step(answer);
              })
        .unwrap()
        .onFailed(this,
                  [](const std::exception& e) {
                      qCWarning(lcNotes) << "[Notes] transfer failed:" << e.what();
                  })
        .then(this, [this] {
            busy_ = false;
            dialogOpen_ = false;
        });
}

// The notes list holds no raw texts: the note's own is read from the store first.
QFuture<bool> NoteTransfer::exportNoteTo(const Note& note, const QString& path) {
    // A note with an id has its raw text read from the store; one without an id uses its own.
    QFuture<std::optional<QString>> raw =
        note.id() ? notes_.rawTextOf(*note.id()) : QtFuture::makeReadyFuture(note.raw());
    QFuture<QString> written =
        raw.then(this,
                 [this, note, path](const std::optional<QString>& raw) {
                     // The rebuilt note carries the fetched raw text, which may be absent.
                     const Note stored(note.id(), note.title(), note.content(), note.tags(), raw,
                                       note.createdAt());
                     const QByteArray bytes = NoteBundle::markdownOf(stored);
                     // The write runs on the worker and yields saveFile's text, empty on success.
                     return worker_.run([path, bytes] { return saveFile(path, bytes); });
                 })
            .unwrap();
    return reportExport(written, [path] {
        return QStringLiteral("Note exported successfully to %1").arg(shownPath(path));
    });
}

QFuture<bool> NoteTransfer::exportAllTo(const QString& path, const QDateTime& exportedAt) {
    if (notes_.allNotes().isEmpty()) {
        toasts_.showInfo(QStringLiteral("No notes to export"));
        return QtFuture::makeReadyFuture(false);
    }
    // The count is only known once the notes are read, while the success text is built now;
    // sharing it lets that text, run after the write, show the real number.
    auto count = std::make_shared<qsizetype>(0);
    // Encoding thousands of notes takes a while: off the GUI thread.
    QFuture<QString> written =
        notes_.readNotesWithRawText()
            .then(this,
                  [this, path, exportedAt, count](const QList<Note>& notes) {
                      *count = notes.size();
                      return worker_.run([notes, path, exportedAt] {
                          try {
                              return saveFile(path, NoteBundle::write(notes, exportedAt));
                          } catch (const ZipArchive::Error& error) {
                              return QString::fromUtf8(error.what());
                          }
                      });
                  })
            .unwrap();
    return reportExport(written, [count, path] {
        return QStringLiteral("Exported %1 notes to %2").arg(*count).arg(shownPath(path));
    });
}

QFuture<bool> NoteTransfer::reportExport(QFuture<QString> written,
                                         std::function<QString()> success) {
    return written
        .then(this,
              [this, success](const QString& error) {
                  // A non-empty text is the reason from saveFile or the encoder.
                  if (!error.isEmpty()) {
                      toasts_.showError(QStringLiteral("Export failed: %1").arg(error));
                      return false;
                  }
                  toasts_.showSuccess(success());
                  return true;
              })
        .onFailed(this, [this](const std::exception& e) {
            toasts_.showError(QStringLiteral("Export failed: %1").arg(QString::fromUtf8(e.what())));
            return false;
        });
}

QFuture<void> NoteTransfer::importFiles(const QList<ImportFile>& files) {
    // The run is shared by every step of the chain and lives as long as the last continuation
    // holding it.
    auto run = std::make_shared<ImportRun>();
    // The promise is started and its future taken before any reading, so the caller can wait;
    // finish resolves it.
    run->done.start();
    QFuture<void> done = run->done.future();
    // The stored raw texts, for the duplicate check, are read from the store: the notes list
    // holds none.
    notes_.readNotesWithRawText()
        .then(this,
              [this, files, run](const QList<Note>& stored) {
                  worker_
                      .run([files, stored, run] {
                          // Digests of every stored raw text; the reader gets them, and the
                          // summary reports its skipped files as already existing.
                          QSet<QByteArray> known;
                          for (const Note& note : stored) {
                              if (note.rawUtf8())
                                  known.insert(NoteImportReader::digestOf(*note.rawUtf8()));
                          }
                          run->reader = std::make_unique<NoteImportReader>(std::move(known));
                          // Every chosen file is added to the reader before the first batch is
                          // read.
                          for (const ImportFile& file : files)
                              run->reader->add({{file.name, file.path}});
                      })
                      .then(this, [this, run] { readNext(run); });
              })
        .onFailed(this, [this, run](const std::exception& e) {
            run->failures.append({QStringLiteral("the stored notes"), QString::fromUtf8(e.what())});
            finish(run);
        });
    return done;
}

// Reading and unpacking can take seconds for a large bundle: off the GUI thread, a batch at a
// time, the next read once the last is stored.
void NoteTransfer::readNext(const std::shared_ptr<ImportRun>& run) {
    // A read takes up to kStoreBatch drafts with its skipped count and failures. readNext and
    // store alternate, so the reader is used by one worker task at a time.
    worker_.run([run] { return run->reader->next(kStoreBatch); })
        .then(this, [this, run](NoteImportReader::FileResult read) {
            run->skipped += read.skipped;
            run->failures += read.failures;
            // An empty batch ends the import; the skipped count and failures of that last read are
            // already added.
            if (read.drafts.isEmpty())
                finish(run);
            else
                store(run, std::move(read.drafts));
        });
}

// One write a batch: a note at a time would cost a transaction and a change of the notes list
// for every one of them. Only the batches stored count.
void NoteTransfer::store(const std::shared_ptr<ImportRun>& run, QList<NoteDraft> drafts) {
    QList<Note> batch;
    batch.reserve(drafts.size());
    for (NoteDraft& draft : drafts)
        batch.append(Note(std::nullopt, std::move(draft.title), draft.content,
                          std::move(draft.tags), draft.raw, draft.createdAt));
    // The titles and tags were moved out, so the emptied drafts are dropped before the write.
    drafts.clear();
    const qsizetype size = batch.size();
    // The size is kept before the batch is passed on. A refused batch counts as one failure named
    // by its size, e.g. "50 notes", with the controller's error message. Either way the next batch
    // is read.
    notes_.addNotes(batch).then(this, [this, run, size](bool stored) {
        if (stored)
            run->imported += int(size);
        else
            run->failures.append({QStringLiteral("%1 notes").arg(size), notes_.errorMessage()});
        readNext(run);
    });
}

void NoteTransfer::finish(const std::shared_ptr<ImportRun>& run) {
    const QString text = summary(run->imported, run->skipped, run->failures);
    // Any failure turns the summary into a warning instead of a success.
    if (run->failures.isEmpty())
        toasts_.showSuccess(text);
    else
        toasts_.showWarning(text);
    run->done.finish();
}

// Example: 12 imported, 2 skipped and 5 failures give "Imported 12 notes (2 skipped — already
// exist) — not imported: " plus the first three as "name (reason)" joined by "; ", then "2 more".
QString NoteTransfer::summary(int imported, int skipped, const QList<Failure>& failures) {
    QString text = QStringLiteral("Imported %1 notes").arg(imported);
    if (skipped > 0)
        text += QStringLiteral(" (%1 skipped — already exist)").arg(skipped);
    if (failures.isEmpty())
        return text;
    // The first few by name; a toast has room for no more.
    constexpr qsizetype kNamed = 3;
    QStringList named;
    for (qsizetype i = 0; i < std::min(kNamed, failures.size()); ++i)
        named << QStringLiteral("%1 (%2)").arg(failures[i].name, failures[i].reason);
    if (failures.size() > kNamed)
        named << QStringLiteral("%1 more").arg(failures.size() - kNamed);
    return text + QStringLiteral(" — not imported: ") + named.join(QStringLiteral("; "));
}

} // namespace zorvik
