/*
 * Builds a notes export bundle as a zip in memory. Each note becomes a Markdown entry under a
 * unique file name derived from its title. manifest.json is written last and lists every entry's
 * name, title, tags and creation time, under version 1 with the export time. All times are written
 * as local time without a zone.
 */
#include "app/features/notes/data/transfer/NoteBundle.h"

#include "app/core/utils/OrderedJsonObject.h"
#include "app/features/notes/data/transfer/NoteFileName.h"
#include "app/features/notes/data/transfer/ZipArchive.h"

#include <QJsonArray>
#include <QSet>

namespace zorvik {
namespace {

QString entryName(const Note& note, QSet<QString>& used) {
    QString base =
        NoteFileName::sanitize(note.title().isEmpty() ? QStringLiteral("untitled") : note.title());
    if (base.isEmpty())
        base = QStringLiteral("untitled");
    QString name = base + QStringLiteral(".md");
    for (int n = 2; used.contains(name); ++n)
        name = base + QLatin1Char('_') + QString::number(n) + QStringLiteral(".md");
    used.insert(name);
    return name;
}

} // namespace

QByteArray NoteBundle::write(const QList<Note>& notes, const QDateTime& exportedAt) {
    QList<ZipArchive::Entry> entries;
    QList<OrderedJsonObject> manifestNotes;
    QSet<QString> used;
    for (const Note& note : notes) {
        const QString name = entryName(note, used);
        entries.append({name, markdownOf(note)});
        OrderedJsonObject meta;
        // A note without a creation time gets JSON null rather than a missing key, and a note
        // without tags gets an empty array.
        meta.insert(QStringLiteral("filename"), name)
            .insert(QStringLiteral("title"), note.title())
            .insert(QStringLiteral("tags"),
                    QJsonArray::fromStringList(note.tags().value_or(QStringList())))
            .insert(QStringLiteral("created_at"),
                    note.createdAt() ? QJsonValue(localIso(*note.createdAt())) : QJsonValue());
        manifestNotes.append(meta);
    }
    OrderedJsonObject manifest;
    manifest.insert(QStringLiteral("version"), 1)
        .insert(QStringLiteral("app"), QStringLiteral("Zorvik"))
        .insert(QStringLiteral("exported_at"), localIso(exportedAt))
        .insert(QStringLiteral("notes"), manifestNotes);
    // Every note entry ends in ".md", so no note can take the manifest's name.
    entries.append({QStringLiteral("manifest.json"), manifest.toJson()});
    return ZipArchive::write(entries);
}

QString NoteBundle::defaultName(const QDateTime& now) {
    return QStringLiteral("Zorvik_Export_") +
           now.toLocalTime().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".zorvik");
}

QByteArray NoteBundle::markdownOf(const Note& note) {
    return note.rawUtf8().value_or(note.contentUtf8());
}

QString NoteBundle::localIso(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

} // namespace zorvik
