#pragma once

#include "app/db/Note.h"
#include "app/db/NotesCompanion.h"
#include "app/features/notes/domain/entities/Note.h"
#include "ground/async/Clock.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace zorvik {

// A note as the data layer stores it: converts between the domain Note and rows of "notes".
struct NoteModel {
    std::optional<qint64> id;
    QString title;
    QByteArray content; // in UTF-8
    std::optional<QStringList> tags;
    std::optional<QByteArray> raw; // in UTF-8
    std::optional<QDateTime> createdAt;

    static NoteModel fromEntity(const Note& note);
    static NoteModel fromRow(const db::Note& row);
    Note toEntity() const;
    // The insert bundle: the id is left out, and a missing creation time becomes the clock's now.
    db::NotesCompanion toCompanion(const Clock& clock = Clock::system()) const;
    std::optional<QString> rawText() const;

    bool operator==(const NoteModel&) const = default;
};

} // namespace zorvik
