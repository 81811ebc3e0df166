/*
 * Converts a note between the domain entity, a database row and an insert bundle. Content and raw
 * text stay as UTF-8 bytes in the model and become QString only when an insert bundle is built.
 */
#include "app/features/notes/data/models/NoteModel.h"

namespace zorvik {

NoteModel NoteModel::fromEntity(const Note& note) {
    return {note.id(),   note.title(),   note.contentUtf8(),
            note.tags(), note.rawUtf8(), note.createdAt()};
}

NoteModel NoteModel::fromRow(const db::Note& row) {
    return {row.id, row.title, row.content, row.tags, row.raw, row.createdAt};
}

Note NoteModel::toEntity() const {
    return Note::withUtf8Texts(id, title, content, tags, raw, createdAt);
}

db::NotesCompanion NoteModel::toCompanion(const Clock& clock) const {
    return db::NotesCompanion::insert(title, QString::fromUtf8(content), tags, rawText(),
                                      createdAt.value_or(clock.localNow()));
}

// An empty optional stays empty. Present bytes are decoded as UTF-8, so an empty array gives an
// empty string, not none.
std::optional<QString> NoteModel::rawText() const {
    return raw ? std::optional(QString::fromUtf8(*raw)) : std::nullopt;
}

} // namespace zorvik
