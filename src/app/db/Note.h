#pragma once

#include "app/db/RowHash.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace zorvik::db {

// One row of the table "notes".
struct Note {
    qint64 id = 0;
    QString title;
    // Column "body", in UTF-8 as stored: a list of every note never holds it in UTF-16.
    QByteArray content;
    std::optional<QStringList> tags;
    // In UTF-8 as stored, like the content.
    std::optional<QByteArray> raw;
    std::optional<QDateTime> createdAt;

    bool operator==(const Note&) const = default;
};

inline size_t qHash(const Note& note, size_t seed = 0) {
    seed = hashField(seed, note.id);
    seed = hashField(seed, note.title);
    seed = hashField(seed, note.content);
    seed = hashField(seed, note.tags);
    seed = hashField(seed, note.raw);
    return hashField(seed, note.createdAt);
}

} // namespace zorvik::db
