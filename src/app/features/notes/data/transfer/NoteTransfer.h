#pragma once

#include "app/features/notes/data/transfer/NoteDraft.h"
#include "app/features/notes/domain/entities/Note.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QStringList>

#include <QPromise>

#include <functional>
#include <memory>

namespace zorvik {

class NotesController;
class ToastService;

// Writes notes out to files and reads them back in, telling the user with toasts. Exports go
// through QSaveFile, so a failed write leaves the user's earlier file untouched. Imports go file
// by file: a file that cannot be read is named in a toast and counted as skipped.
class NoteTransfer : public QObject {
    Q_OBJECT
public:
    struct ImportFile {
        QString name;
        QString path;
    };

    NoteTransfer(NotesController& notes, ToastService& toasts,
                 std::function<QDateTime()> clock = &QDateTime::currentDateTime,
                 QObject* parent = nullptr);

    bool exportNote(const Note& note, const QString& path);
    bool exportAll(const QString& path, const QDateTime& exportedAt);
    // Resolves once every note has been stored and the summary toast shown.
    QFuture<void> importFiles(const QList<ImportFile>& files);

    static QString summary(int imported, int skipped);

private:
    struct ImportRun {
        QList<NoteDraft> drafts;
        int imported = 0;
        int skipped = 0;
        QStringList failed;
        QStringList errors;
        QPromise<void> done;
    };

    bool writeFile(const QString& path, const QByteArray& bytes);
    void storeNext(const std::shared_ptr<ImportRun>& run);

    NotesController& notes_;
    ToastService& toasts_;
    std::function<QDateTime()> clock_;
};

} // namespace zorvik
