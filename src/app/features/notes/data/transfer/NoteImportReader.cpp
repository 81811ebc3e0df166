/*
 * Reads imported files into note drafts in batches. A Markdown file gives one draft, and a
 * ".zorvik" bundle is opened as a zip whose ".md" entries are read one by one, taking titles, tags
 * and creation times from its manifest where present. Every text must be strict UTF-8 and is
 * hashed with SHA-256. A hash already in known_ marks a duplicate, which is counted as skipped,
 * and each accepted text adds its hash. A FileError drops a whole file and an EntryError only one
 * bundle entry; both are recorded as failures with a name and a message.
 */
#include "app/features/notes/data/transfer/NoteImportReader.h"

#include "app/features/notes/data/transfer/NoteFileName.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>

namespace zorvik {
namespace {

constexpr char kManifest[] = "manifest.json";

using FileError = NoteImportReader::FileError;

// A fault of one note's data; the note is left out.
class EntryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The Error type decides how much a bad encoding costs: FileError loses the whole file, EntryError
// only the entry. Stateless decoding holds nothing back for a later call, so an incomplete
// sequence at the end counts as an error too.
template <typename Error> QString strictUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw Error("not valid UTF-8 text");
    return text;
}

[[noreturn]] void badManifest(const char* what) {
    throw FileError(std::string("the manifest's ") + what + " is of the wrong type");
}

[[noreturn]] void badMeta(const char* what) {
    throw EntryError(std::string("its ") + what + " in the manifest is of the wrong type");
}

// This uses the C locale, no decimals and base-1024 units, e.g. 1048576 gives "1 MB".
QString size(qint64 bytes) {
    return QLocale::c().formattedDataSize(bytes, 0, QLocale::DataSizeTraditionalFormat);
}

QString tooLarge(qint64 cap) {
    return QStringLiteral("larger than %1, the most a note can hold").arg(size(cap));
}

// An empty string stands for no problem. The return after the switch covers a value outside the
// listed cases.
QString problemOf(const ZipReader::Entry& entry, const ZipReader::Limits& limits) {
    switch (entry.problem) {
    case ZipReader::Problem::none:
        return {};
    case ZipReader::Problem::damaged:
        return QStringLiteral("damaged");
    case ZipReader::Problem::overEntryCap:
        return tooLarge(limits.maxEntrySize);
    case ZipReader::Problem::overTotalCap:
        return QStringLiteral("beyond the %1 a bundle may unpack to")
            .arg(size(limits.maxTotalSize));
    }
    return {};
}

// The first note object of each "filename"; empty without a manifest or without "notes".
QHash<QString, QJsonObject> manifestNotes(ZipReader& archive, const ZipReader::Limits& limits) {
    // A bundle without a manifest still imports, with each note's parsed title and tags.
    const qsizetype index = archive.indexOf(QLatin1String(kManifest));
    if (index < 0)
        return {};
    const ZipReader::Entry entry = archive.read(index);
    // A damaged or oversized manifest fails the whole bundle rather than letting its notes import
    // without their metadata.
    if (entry.problem != ZipReader::Problem::none)
        throw FileError(
            QStringLiteral("manifest.json is %1").arg(problemOf(entry, limits)).toStdString());
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(strictUtf8<FileError>(entry.data).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw FileError("manifest.json is not a JSON object");
    const QJsonValue notes = document.object().value(QStringLiteral("notes"));
    if (notes.isUndefined())
        return {};
    if (!notes.isArray())
        badManifest("\"notes\"");
    QHash<QString, QJsonObject> byFilename;
    // A non-object entry fails the whole manifest. Objects without a string filename, or with a
    // filename already seen, are passed over.
    for (const QJsonValue& note : notes.toArray()) {
        if (!note.isObject())
            badManifest("note entry");
        const QJsonValue name = note.toObject().value(QStringLiteral("filename"));
        if (name.isString() && !byFilename.contains(name.toString()))
            byFilename.insert(name.toString(), note.toObject());
    }
    return byFilename;
}

std::optional<QStringList> tagsOf(const QJsonObject& meta) {
    const QJsonValue tags = meta.value(QStringLiteral("tags"));
    // A missing or null value gives none, while an empty array gives an empty list.
    if (tags.isUndefined() || tags.isNull())
        return std::nullopt;
    if (!tags.isArray())
        badMeta("\"tags\"");
    QStringList list;
    for (const QJsonValue& tag : tags.toArray()) {
        if (!tag.isString())
            badMeta("\"tags\"");
        list << tag.toString();
    }
    return list;
}

std::optional<QDateTime> createdAtOf(const QJsonObject& meta) {
    const QJsonValue created = meta.value(QStringLiteral("created_at"));
    if (created.isUndefined() || created.isNull())
        return std::nullopt;
    if (!created.isString())
        badMeta("\"created_at\"");
    const QDateTime time = QDateTime::fromString(created.toString(), Qt::ISODateWithMs);
    // A string that does not parse as an ISO date gives none instead of a failure, so the note is
    // stored with the current time.
    return time.isValid() ? std::optional(time) : std::nullopt;
}

bool isBundle(const QString& name) {
    return name.endsWith(QLatin1String(".zorvik"));
}

} // namespace

// Keeps the state of a bundle across calls of next. next is the archive index to resume from, so a
// batch can stop partway through a bundle and continue there.
struct NoteImportReader::OpenBundle {
    ZipReader archive;
    QString name;
    QHash<QString, QJsonObject> metas;
    qsizetype next = 0;
};

NoteImportReader::NoteImportReader(QSet<QByteArray> known, NoteParser parser,
                                   ZipReader::Limits limits)
    : known_(std::move(known)), parser_(std::move(parser)), limits_(limits) {}

NoteImportReader::~NoteImportReader() = default;

QByteArray NoteImportReader::digestOf(QByteArrayView utf8) {
    return QCryptographicHash::hash(utf8, QCryptographicHash::Sha256);
}

void NoteImportReader::add(const QList<File>& files) {
    pending_ += files;
}

// Collects up to count drafts, taking files in the order they were added and draining an open
// bundle first. A bundle file is only opened on one pass and read on later passes. The result
// holds fewer than count drafts only when no files remain. E.g. with count 5, a bundle of 3 notes
// and then two .md files gives 3 drafts from the bundle, then 1 from each file.
NoteImportReader::FileResult NoteImportReader::next(qsizetype count) {
    FileResult result;
    while (result.drafts.size() < count) {
        if (open_) {
            readEntries(open_->archive, open_->metas, open_->name, open_->next,
                        count - result.drafts.size(), result);
            // The bundle is closed only once every index has been read, so a partly read bundle
            // stays open for the next call.
            if (open_->next >= open_->archive.count())
                open_.reset();
            continue;
        }
        if (pending_.isEmpty())
            break;
        // The file leaves the queue before it is read, so a file that fails is not tried again.
        const File file = pending_.takeFirst();
        try {
            if (isBundle(file.name)) {
                open_ = openBundle(file);
                continue;
            }
            FileResult read = readMarkdownFile(file.path, file.name);
            result.drafts += std::move(read.drafts);
            result.skipped += read.skipped;
            result.failures += read.failures;
        } catch (const FileError& error) {
            result.failures.append({file.name, QString::fromUtf8(error.what())});
        }
    }
    return result;
}

std::unique_ptr<NoteImportReader::OpenBundle> NoteImportReader::openBundle(const File& file) const {
    try {
        auto bundle = std::make_unique<OpenBundle>(
            OpenBundle{ZipReader::openFile(file.path, limits_), file.name, {}, 0});
        // The manifest is read when the bundle opens, so a bad manifest fails the bundle before
        // any of its notes is returned.
        bundle->metas = manifestNotes(bundle->archive, limits_);
        return bundle;
    } catch (const ZipReader::Error& error) {
        throw FileError(error.what());
    }
}

ZipReader::Limits NoteImportReader::defaultLimits() {
    ZipReader::Limits limits;
    limits.maxEntrySize = kMaxNoteSize;
    return limits;
}

NoteImportReader::FileResult NoteImportReader::readMarkdownFile(const QString& path,
                                                                const QString& name) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(file.errorString().toStdString());
    // Neither the size on disk nor a stream that never ends is taken in beyond the cap.
    const qint64 cap = limits_.maxEntrySize;
    if (file.size() > cap)
        throw FileError(tooLarge(cap).toStdString());
    // Reading one byte past the cap tells a file of exactly cap bytes from a longer one whose
    // reported size was smaller.
    const QByteArray bytes = file.read(cap + 1);
    if (bytes.size() > cap)
        throw FileError(tooLarge(cap).toStdString());
    return readMarkdown(bytes, name);
}

NoteImportReader::FileResult NoteImportReader::readMarkdown(const QByteArray& bytes,
                                                            const QString& name) {
    const QString text = strictUtf8<FileError>(bytes);
    // isDuplicate records the hash at once. A duplicate gives one skip and no draft.
    if (isDuplicate(text))
        return {{}, 1, {}};
    return {{draftOf(text, name)}, 0, {}};
}

NoteImportReader::FileResult NoteImportReader::readBundle(ZipReader& archive, const QString& name) {
    const QHash<QString, QJsonObject> metas = manifestNotes(archive, limits_);
    FileResult result;
    qsizetype next = 0;
    readEntries(archive, metas, name, next, archive.count(), result);
    return result;
}

void NoteImportReader::readEntries(ZipReader& archive, const QHash<QString, QJsonObject>& metas,
                                   const QString& name, qsizetype& next, qsizetype count,
                                   FileResult& result) {
    // wanted counts from the drafts already in result, so a batch partly filled by earlier files
    // only asks for the remainder. Skipped and failed entries do not count, so the loop reads past
    // them.
    const qsizetype wanted = result.drafts.size() + count;
    for (; next < archive.count() && result.drafts.size() < wanted; ++next) {
        const QString entryName = archive.name(next);
        // The manifest and entries not ending in ".md" are passed over silently, with neither a
        // skip nor a failure.
        if (entryName == QLatin1String(kManifest) || !entryName.endsWith(QLatin1String(".md")))
            continue;
        const ZipReader::Entry entry = archive.read(next);
        try {
            if (entry.problem != ZipReader::Problem::none)
                throw EntryError(problemOf(entry, limits_).toStdString());
            const QString text = strictUtf8<EntryError>(entry.data);
            // Hashing the re-encoded text makes the same note match whether it comes from a bundle
            // or from a plain file.
            const QByteArray digest = digestOf(text.toUtf8());
            if (known_.contains(digest)) {
                ++result.skipped;
                continue;
            }
            result.drafts.append(bundleDraftOf(text, metas.value(entryName)));
            // The hash is recorded only after bundleDraftOf succeeds, so an entry rejected for bad
            // metadata does not block a later copy.
            known_.insert(digest);
        } catch (const EntryError& error) {
            result.failures.append(
                {name + QLatin1Char('/') + entryName, QString::fromUtf8(error.what())});
        }
    }
}

// A manifest entry for this file replaces the parsed title when its own title is a string. Its
// tags and creation time are taken even when absent there, so a manifest entry without tags gives
// none even if the text had some.
NoteDraft NoteImportReader::bundleDraftOf(const QString& text, const QJsonObject& meta) const {
    const ParsedNote parsed = parser_.parse(text);
    NoteDraft draft{parsed.title, parsed.content, parsed.tags, text, std::nullopt};
    if (meta.isEmpty())
        return draft;
    const QJsonValue title = meta.value(QStringLiteral("title"));
    if (title.isString())
        draft.title = title.toString();
    else if (!title.isUndefined() && !title.isNull())
        badMeta("\"title\"");
    draft.tags = tagsOf(meta);
    draft.createdAt = createdAtOf(meta);
    return draft;
}

bool NoteImportReader::isDuplicate(const QString& text) {
    const QByteArray digest = digestOf(text.toUtf8());
    if (known_.contains(digest))
        return true;
    known_.insert(digest);
    return false;
}

// The parsed title is used only when some line starts with "#" and at least one more character.
// Otherwise the title comes from the file name, e.g. "shopping_list.md" without a heading becomes
// "shopping list".
NoteDraft NoteImportReader::draftOf(const QString& text, const QString& fileName) const {
    static const QRegularExpression heading(QStringLiteral("^#.+"),
                                            QRegularExpression::MultilineOption);
    const ParsedNote parsed = parser_.parse(text);
    const QString title =
        heading.match(text).hasMatch() ? parsed.title : NoteFileName::titleFromFilename(fileName);
    return {title, parsed.content, parsed.tags, text, std::nullopt};
}

} // namespace zorvik
