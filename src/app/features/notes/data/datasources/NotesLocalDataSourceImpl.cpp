/*
 * Implements the notes data source on AppDatabase. Each write runs a closure on a
 * DatabaseConnection tagged with DatabaseTable::Notes, and each read runs one through read. Every
 * returned future passes through wrapFailure, so a database failure comes out as an AppException
 * carrying a prefix that names the operation. Models are turned into NotesCompanion bundles before
 * the closure is built, so the closures capture plain values by copy. The watch stream converts
 * each change's rows to NoteModels and reports watch failures with a prefix of the same kind.
 */
#include "app/features/notes/data/datasources/NotesLocalDataSourceImpl.h"

#include "app/common/AppException.h"
#include "app/db/AppDatabase.h"
#include "app/db/DatabaseConnection.h"
#include "app/db/NotesWatch.h"
#include "ground/async/FailedFuture.h"

namespace zorvik {
namespace {

// Rethrows the failure of `future` as an AppException: the prefix and the failure's own text.
// The database reports every failure as a std::exception.
template <typename T> QFuture<T> wrapFailure(QFuture<T> future, const QString& prefix) {
    // The handler always throws, so its declared return type T only lets it fit onFailed. A
    // failure that is not a std::exception passes through unchanged.
    return future.onFailed([prefix](const std::exception& e) -> T {
        throw AppException(prefix + QString::fromUtf8(e.what()));
    });
}

} // namespace

NotesLocalDataSourceImpl::NotesLocalDataSourceImpl(std::shared_ptr<AppDatabase> database)
    : database_(std::move(database)) {}

QFuture<qint64> NotesLocalDataSourceImpl::insertNote(const NoteModel& model) {
    const db::NotesCompanion values = model.toCompanion();
    // toCompanion uses the system clock, so a note without a creation time is stamped with the
    // local time at this call, not at the moment the write runs.
    return wrapFailure(
        database_->write(
            [values](DatabaseConnection& connection) { return connection.notes().insert(values); },
            DatabaseTable::Notes),
        QStringLiteral("Error while inserting note: "));
}

QFuture<qsizetype> NotesLocalDataSourceImpl::insertNotes(const QList<NoteModel>& models) {
    QList<db::NotesCompanion> rows;
    rows.reserve(models.size());
    for (const NoteModel& model : models)
        rows.append(model.toCompanion());
    // The returned count is rows.size(), which equals models.size(). An insert that throws fails
    // the whole future instead of yielding a partial count.
    return wrapFailure(database_->write(
                           [rows](DatabaseConnection& connection) {
                               for (const db::NotesCompanion& values : rows)
                                   connection.notes().insert(values);
                               return rows.size();
                           },
                           DatabaseTable::Notes),
                       QStringLiteral("Error while inserting notes: "));
}

QFuture<bool> NotesLocalDataSourceImpl::updateNote(const NoteModel& model) {
    const QString prefix = QStringLiteral("Error while updating note: ");
    // A note without an id fails at once, without touching the database. Its message is the prefix
    // followed by the text of an inner AppException.
    if (!model.id) {
        return failedFuture<bool>(std::make_exception_ptr(AppException(
            prefix + AppException(QStringLiteral("Note ID cannot be null for update")).text())));
    }
    // Every column is written, nulls included; a row deleted meanwhile is not created again.
    const qint64 id = *model.id;
    // Unlike toCompanion, this passes createdAt as it is, so a missing creation time is written as
    // null instead of becoming now.
    const db::NotesCompanion values =
        db::NotesCompanion::insert(model.title, QString::fromUtf8(model.content), model.tags,
                                   model.rawText(), model.createdAt);
    return wrapFailure(database_->write(
                           [id, values](DatabaseConnection& connection) {
                               // updateById gives the number of rows changed. Zero means no row
                               // had this id, which is reported as false rather than as a failure.
                               return connection.notes().updateById(id, values) > 0;
                           },
                           DatabaseTable::Notes),
                       prefix);
}

QFuture<bool> NotesLocalDataSourceImpl::deleteNote(qint64 id) {
    return wrapFailure(
        database_->write(
            [id](DatabaseConnection& connection) { return connection.notes().deleteById(id) > 0; },
            DatabaseTable::Notes),
        QStringLiteral("Error while deleting note with ID %1: ").arg(id));
}

// Both connections use target as context, so their lambdas stop once the stream is destroyed. Each
// change keeps its shape while its rows are converted with NoteModel::fromRow.
std::unique_ptr<NoteModelStream> NotesLocalDataSourceImpl::watchAllNotes() {
    auto stream = std::make_unique<NoteModelStream>();
    NoteModelStream* target = stream.get();
    NotesWatch* watch = NotesTable::watchAll(*database_, target).release();
    QObject::connect(watch, &NotesWatch::changed, target,
                     [target](const NotesWatch::Change& change) {
                         emit target->delivered(change.mapped(&NoteModel::fromRow));
                     });
    QObject::connect(watch, &NotesWatch::failed, target, [target](const QString& message) {
        emit target->failed(
            AppException(QStringLiteral("Error while watching notes: ") + message).text());
    });
    return stream;
}

// The read's result is passed on unchanged; only its failure is rewrapped.
QFuture<std::optional<QString>> NotesLocalDataSourceImpl::rawTextOf(qint64 id) {
    return wrapFailure(database_->read([id](DatabaseConnection& connection) {
        return connection.notes().selectRaw(id);
    }),
                       QStringLiteral("Error while reading note: "));
}

QFuture<QList<NoteModel>> NotesLocalDataSourceImpl::readAllNotes() {
    // Rows keep the order selectAll yields, and each is converted whole, raw text included, unlike
    // the rows of the watch stream.
    return wrapFailure(database_->read([](DatabaseConnection& connection) {
        QList<NoteModel> models;
        for (const db::Note& row : connection.notes().selectAll())
            models.append(NoteModel::fromRow(row));
        return models;
    }),
                       QStringLiteral("Error while reading notes: "));
}

} // namespace zorvik
