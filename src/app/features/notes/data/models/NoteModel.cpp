#include "app/features/notes/data/models/NoteModel.h"

namespace zorvik {
namespace {

// A copy of its own: a row's strings were allocated on the database's worker, and a note list
// that kept them would keep the row buffers freed around them resident in that thread's heap.
QString ownCopy(const QString& text) {
    return QString(text.constData(), text.size());
}

std::optional<QStringList> ownCopy(const std::optional<QStringList>& list) {
    if (!list)
        return std::nullopt;
    QStringList copy;
    copy.reserve(list->size());
    for (const QString& text : *list)
        copy.append(ownCopy(text));
    return copy;
}

} // namespace

NoteModel NoteModel::fromEntity(const Note& note) {
    return {note.id(), note.title(), note.content(), note.tags(), note.raw(), note.createdAt()};
}

NoteModel NoteModel::fromRow(const db::Note& row) {
    return {row.id, ownCopy(row.title), row.content, ownCopy(row.tags), row.raw, row.createdAt};
}

Note NoteModel::toEntity() const {
    return Note(id, title, content, tags, raw, createdAt);
}

db::NotesCompanion NoteModel::toCompanion(const Clock& clock) const {
    return db::NotesCompanion::insert(title, content, tags, raw,
                                      createdAt.value_or(clock.localNow()));
}

} // namespace zorvik
