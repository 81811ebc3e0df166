#pragma once

#include "app/features/notes/domain/entities/Note.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace zorvik {

// The ".zorvik" bundle: one Markdown entry per note, then "manifest.json".
class NoteBundle {
public:
    static QByteArray write(const QList<Note>& notes, const QDateTime& exportedAt);
    // "Zorvik_Export_2025-03-05.zorvik", from the local date.
    static QString defaultName(const QDateTime& now);
    // The text a note exports as, in UTF-8: its raw text, or its content when it has none.
    static QByteArray markdownOf(const Note& note);
    // 2025-03-05T14:07:00.000, local, no zone.
    static QString localIso(const QDateTime& time);
};

} // namespace zorvik
