#include "app/features/notes/data/transfer/NoteImportReader.h"

#include "app/features/notes/data/transfer/NoteFileName.h"
#include "app/features/notes/data/transfer/ZipArchive.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>

namespace zorvik {
namespace {

constexpr char kManifest[] = "manifest.json";

QString strictUtf8(const QByteArray& bytes, const QString& what) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw NoteImportReader::FileError(
            QStringLiteral("%1 is not valid UTF-8 text").arg(what).toStdString());
    return text;
}

[[noreturn]] void badManifest(const char* what) {
    throw NoteImportReader::FileError(std::string("the manifest's ") + what +
                                      " is of the wrong type");
}

// The note objects of the manifest; empty without a manifest or without "notes".
QList<QJsonObject> manifestNotes(const QList<ZipArchive::Entry>& entries) {
    for (const ZipArchive::Entry& entry : entries) {
        if (entry.name != QLatin1String(kManifest))
            continue;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(
            strictUtf8(entry.data, QStringLiteral("manifest.json")).toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            throw NoteImportReader::FileError("manifest.json is not a JSON object");
        const QJsonValue notes = document.object().value(QStringLiteral("notes"));
        if (notes.isUndefined())
            return {};
        if (!notes.isArray())
            badManifest("\"notes\"");
        QList<QJsonObject> objects;
        for (const QJsonValue& note : notes.toArray()) {
            if (!note.isObject())
                badManifest("note entry");
            objects.append(note.toObject());
        }
        return objects;
    }
    return {};
}

// The first note object of each "filename"; one look-up per entry, not a search.
QHash<QString, QJsonObject> byFilename(const QList<QJsonObject>& notes) {
    QHash<QString, QJsonObject> index;
    for (const QJsonObject& note : notes) {
        const QJsonValue name = note.value(QStringLiteral("filename"));
        if (name.isString() && !index.contains(name.toString()))
            index.insert(name.toString(), note);
    }
    return index;
}

std::optional<QStringList> tagsOf(const QJsonObject& meta) {
    const QJsonValue tags = meta.value(QStringLiteral("tags"));
    if (tags.isUndefined() || tags.isNull())
        return std::nullopt;
    if (!tags.isArray())
        badManifest("\"tags\"");
    QStringList list;
    for (const QJsonValue& tag : tags.toArray()) {
        if (!tag.isString())
            badManifest("\"tags\"");
        list << tag.toString();
    }
    return list;
}

std::optional<QDateTime> createdAtOf(const QJsonObject& meta) {
    const QJsonValue created = meta.value(QStringLiteral("created_at"));
    if (created.isUndefined() || created.isNull())
        return std::nullopt;
    if (!created.isString())
        badManifest("\"created_at\"");
    const QDateTime time = QDateTime::fromString(created.toString(), Qt::ISODateWithMs);
    return time.isValid() ? std::optional(time) : std::nullopt;
}

} // namespace

NoteImportReader::NoteImportReader(QSet<QString> known, NoteParser parser)
    : known_(std::move(known)), parser_(std::move(parser)) {}

NoteImportReader::FileResult NoteImportReader::readFile(const QString& path, const QString& name) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError("the file could not be opened");
    if (file.size() > kMaxFileSize)
        throw FileError("the file is too large");
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (bytes.size() > kMaxFileSize)
        throw FileError("the file is too large");
    return name.endsWith(QLatin1String(".zorvik")) ? readBundle(bytes) : readMarkdown(bytes, name);
}

NoteImportReader::FileResult NoteImportReader::readMarkdown(const QByteArray& bytes,
                                                            const QString& name) {
    const QString text = strictUtf8(bytes, QStringLiteral("the file"));
    if (isDuplicate(text))
        return {{}, 1};
    return {{draftOf(text, name)}, 0};
}

NoteImportReader::FileResult NoteImportReader::readBundle(const QByteArray& bytes) {
    QList<ZipArchive::Entry> entries;
    try {
        entries = ZipArchive::read(bytes);
    } catch (const ZipArchive::Error& error) {
        throw FileError(error.what());
    }
    const QHash<QString, QJsonObject> metas = byFilename(manifestNotes(entries));
    FileResult result;
    // Everything is checked before anything is kept: a bad entry refuses the whole bundle.
    QSet<QString> known = known_;
    for (const ZipArchive::Entry& entry : entries) {
        if (entry.name == QLatin1String(kManifest) || !entry.name.endsWith(QLatin1String(".md")))
            continue;
        const QString text = strictUtf8(entry.data, entry.name);
        if (known.contains(text)) {
            ++result.skipped;
            continue;
        }
        known.insert(text);
        const ParsedNote parsed = parser_.parse(text);
        const QJsonObject meta = metas.value(entry.name);
        NoteDraft draft{parsed.title, parsed.content, parsed.tags, text, std::nullopt};
        if (!meta.isEmpty()) {
            const QJsonValue title = meta.value(QStringLiteral("title"));
            if (title.isString())
                draft.title = title.toString();
            else if (!title.isUndefined() && !title.isNull())
                badManifest("\"title\"");
            draft.tags = tagsOf(meta);
            draft.createdAt = createdAtOf(meta);
        }
        result.drafts.append(std::move(draft));
    }
    known_ = std::move(known);
    return result;
}

bool NoteImportReader::isDuplicate(const QString& text) {
    if (known_.contains(text))
        return true;
    known_.insert(text);
    return false;
}

NoteDraft NoteImportReader::draftOf(const QString& text, const QString& fileName) const {
    static const QRegularExpression heading(QStringLiteral("^#.+"),
                                            QRegularExpression::MultilineOption);
    const ParsedNote parsed = parser_.parse(text);
    const QString title =
        heading.match(text).hasMatch() ? parsed.title : NoteFileName::titleFromFilename(fileName);
    return {title, parsed.content, parsed.tags, text, std::nullopt};
}

} // namespace zorvik
