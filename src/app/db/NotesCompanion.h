#pragma once

#include "app/db/ColumnValue.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace zorvik::db {

// Values for an insert into or an update of "notes": each column absent or set. The id is
// never written: the database assigns it.
struct NotesCompanion {
    ColumnValue<QString> title;
    ColumnValue<QString> body;
    ColumnValue<std::optional<QStringList>> tags;
    ColumnValue<std::optional<QString>> raw;
    ColumnValue<std::optional<QDateTime>> createdAt;

    // The bundle of a new note: every column but the id set, the nullable ones as given.
    static NotesCompanion insert(QString title, QString body, std::optional<QStringList> tags,
                                 std::optional<QString> raw, std::optional<QDateTime> createdAt) {
        NotesCompanion values;
        values.title = std::move(title);
        values.body = std::move(body);
        values.tags = std::move(tags);
        values.raw = std::move(raw);
        values.createdAt = std::move(createdAt);
        return values;
    }

    bool operator==(const NotesCompanion&) const = default;
};

} // namespace zorvik::db
