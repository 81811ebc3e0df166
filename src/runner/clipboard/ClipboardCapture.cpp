#include "runner/clipboard/ClipboardCapture.h"

#include "ground/logging/LogCategories.h"
#include "platform/FrontmostApplication.h"
#include "platform/Pasteboard.h"
#include "runner/clipboard/PngImageDecoder.h"
#include "runner/clipboard/PrivateFiles.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QUrl>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvik {

namespace {

using Status = PasteboardRead::Status;

constexpr qsizetype kMaxIconNameLength = 200;

bool isWebLink(const QString& text) {
    return text.startsWith(QLatin1String("http://")) ||
           text.startsWith(QLatin1String("https://")) || text.startsWith(QLatin1String("ftp://"));
}

QString newUuid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// The size of a regular file, looked at without following a link: a device, FIFO, folder or
// link named in a copied list is never opened.
std::optional<qint64> regularFileSize(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return qint64(status.st_size);
}

// Opens what lstat saw as a regular file; checked again on the descriptor, since the path may
// have been replaced in between.
bool openRegularFile(const QString& path, QFile& file) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

// The decoder that a file's name asks for; empty when none.
QByteArray formatOfFileName(const QString& path) {
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    return QImageReader::supportedImageFormats().contains(suffix) ? suffix : QByteArray();
}

const char* describe(const QString& type) {
    if (type == QLatin1String(Pasteboard::kTextType))
        return "el texto";
    if (type == QLatin1String(Pasteboard::kUriListType))
        return "la lista de archivos";
    return "la imagen";
}

} // namespace

ClipboardCapture::ClipboardCapture(const Pasteboard& pasteboard,
                                   const FrontmostApplication& frontmost, ClipboardFolders folders,
                                   Clock& clock)
    : pasteboard_(pasteboard), frontmost_(frontmost), folders_(std::move(folders)), clock_(clock) {}

std::optional<ClipboardCaptureEvent> ClipboardCapture::capture(qint64 changeCount) const {
    if (pasteboard_.changeCount() != changeCount)
        return std::nullopt;
    const QStringList types = pasteboard_.types();
    if (Pasteboard::isTransient(types) || pasteboard_.isConcealed(types))
        return std::nullopt;

    ClipboardEntry entry = sourceFields(types);
    std::optional<QString> link;
    Step step = tryFile(types, entry, &link);
    if (step == Step::next)
        step = tryImage(types, entry);
    if (step == Step::next)
        step = tryText(types, link, entry);
    if (step != Step::captured || pasteboard_.changeCount() != changeCount)
        return std::nullopt;
    return ClipboardCaptureEvent{std::move(entry)};
}

std::optional<PasteboardRead> ClipboardCapture::readBounded(const QString& type,
                                                            qint64 maxBytes) const {
    PasteboardReadLimits limits;
    limits.maxBytes = maxBytes;
    PasteboardRead read = pasteboard_.read(type, limits);
    switch (read.status) {
    case Status::ok:
    case Status::missing:
        return read;
    case Status::tooLarge:
        qCWarning(lcClipboard).noquote()
            << QStringLiteral("[Clipboard] captura rechazada: %1 supera el límite de %2 MB")
                   .arg(QLatin1String(describe(type)))
                   .arg(maxBytes / (1024 * 1024));
        return std::nullopt;
    case Status::timedOut:
        qCWarning(lcClipboard).noquote()
            << QStringLiteral("[Clipboard] captura rechazada: %1 no llegó a tiempo")
                   .arg(QLatin1String(describe(type)));
        return std::nullopt;
    case Status::abandoned:
        return std::nullopt; // a newer copy replaced it: its own capture reports it
    }
    return std::nullopt;
}

ClipboardEntry ClipboardCapture::sourceFields(const QStringList& types) const {
    ClipboardEntry entry;
    if (types.contains(kRemoteClipboardType)) {
        entry.sourceAppName = QStringLiteral("Universal Clipboard");
        entry.sourceAppBundleId = QLatin1String(kUniversalClipboardBundleId);
    } else {
        const std::optional<FrontmostApplicationInfo> app = frontmost_.current();
        entry.sourceAppName = app ? app->name : QString();
        entry.sourceAppBundleId = app ? app->id : QString();
        entry.sourceAppIconPath = cacheAppIcon(app);
    }
    entry.copiedAt = clock_.utcNow();
    return entry;
}

ClipboardCapture::Step ClipboardCapture::tryFile(const QStringList& types, ClipboardEntry& entry,
                                                 std::optional<QString>* link) const {
    if (!types.contains(Pasteboard::kUriListType))
        return Step::next;
    const std::optional<PasteboardRead> read =
        readBounded(Pasteboard::kUriListType, kMaxUriListBytes);
    if (!read)
        return Step::stop;
    QString first;
    for (const QByteArray& line : read->bytes.split('\n')) {
        first = QString::fromUtf8(line).trimmed();
        if (!first.isEmpty() && !first.startsWith(u'#'))
            break;
        first.clear();
    }
    if (first.isEmpty())
        return Step::next;
    const QUrl url(first);
    if (!url.isLocalFile() || url.toLocalFile().isEmpty()) {
        *link = first;
        return Step::next;
    }
    addFileFields(url.toLocalFile(), entry);
    return Step::captured; // only the first file of a list is recorded
}

void ClipboardCapture::addFileFields(const QString& path, ClipboardEntry& entry) const {
    entry.kind = ClipboardEntryKind::file;
    entry.filePath = path;
    entry.text = QFileInfo(path).fileName();
    entry.byteSize = regularFileSize(path);
    const QByteArray format = formatOfFileName(path);
    QFile file;
    if (!entry.byteSize || format.isEmpty() || !openRegularFile(path, file))
        return;
    const QImage image = decodeImage(file, format);
    if (image.isNull())
        return;
    entry.width = image.width();
    entry.height = image.height();
    const QString thumbPath =
        ClipboardFolders::file(folders_.thumbs, newUuid() + QStringLiteral("_thumb.png"));
    if (writeThumbnail(image, thumbPath))
        entry.thumbnailPath = thumbPath;
}

ClipboardCapture::Step ClipboardCapture::tryImage(const QStringList& types,
                                                  ClipboardEntry& entry) const {
    const QString type = Pasteboard::imageType(types);
    const QByteArray format = formatOfType(type);
    if (format.isEmpty())
        return Step::next;
    const std::optional<PasteboardRead> read = readBounded(type, kMaxDecodedBytes);
    if (!read)
        return Step::stop;
    const QImage image = decodeImage(read->bytes, format);
    if (image.isNull())
        return Step::next;
    // PNG data that decodes is already the blob; encoding a screenshot again costs far more
    // than decoding it.
    const QByteArray png = format == "png" ? read->bytes : imageToPNG(image);
    const QString uuid = newUuid();
    const QString blobPath = ClipboardFolders::file(folders_.blobs, uuid + QStringLiteral(".png"));
    if (png.isEmpty() || !PrivateFiles::write(blobPath, png))
        return Step::next;

    entry.kind = ClipboardEntryKind::image;
    entry.imageBlobPath = blobPath;
    entry.byteSize = qint64(png.size());
    entry.width = image.width();
    entry.height = image.height();
    const QString thumbPath =
        ClipboardFolders::file(folders_.thumbs, uuid + QStringLiteral("_thumb.png"));
    if (writeThumbnail(image, thumbPath))
        entry.thumbnailPath = thumbPath;
    return Step::captured;
}

ClipboardCapture::Step ClipboardCapture::tryText(const QStringList& types,
                                                 const std::optional<QString>& link,
                                                 ClipboardEntry& entry) const {
    std::optional<QString> text;
    if (types.contains(Pasteboard::kTextType)) {
        const std::optional<PasteboardRead> read =
            readBounded(Pasteboard::kTextType, kMaxTextBytes);
        if (!read)
            return Step::stop;
        text = QString::fromUtf8(read->bytes);
    }
    if (types.contains(Pasteboard::kUriListType)) {
        const QString candidate = link.value_or(text.value_or(QString()));
        if (isWebLink(candidate)) {
            entry.kind = ClipboardEntryKind::url;
            entry.text = candidate;
            return Step::captured;
        }
    }
    if (!text || text->isEmpty())
        return Step::stop;
    entry.kind = isWebLink(*text) ? ClipboardEntryKind::url : ClipboardEntryKind::text;
    entry.text = std::move(text);
    return Step::captured;
}

bool ClipboardCapture::writeThumbnail(const QImage& image, const QString& path) const {
    const QImage thumbnail = thumbnailImage(image, kThumbnailMaxDimension);
    const QByteArray png = thumbnail.isNull() ? QByteArray() : imageToPNG(thumbnail);
    return !png.isEmpty() && PrivateFiles::write(path, png);
}

std::optional<QString>
ClipboardCapture::cacheAppIcon(const std::optional<FrontmostApplicationInfo>& app) const {
    const QString name = app ? iconFileName(app->id) : QString();
    const QString path = ClipboardFolders::file(folders_.icons, name);
    if (name.isEmpty() || path.isEmpty())
        return std::nullopt;
    if (QFileInfo::exists(path))
        return path;
    const QByteArray png = imageToPNG(frontmost_.icon(*app));
    if (png.isEmpty())
        return std::nullopt;
    PrivateFiles::write(path,
                        png); // a failed write still names the file, as for every capture file
    return path;
}

QString ClipboardCapture::iconFileName(const QString& appId) {
    if (appId.isEmpty())
        return {};
    QString name;
    for (const QChar c : appId.left(kMaxIconNameLength)) {
        const bool safe =
            (c.unicode() < 128 && c.isLetterOrNumber()) || c == u'.' || c == u'-' || c == u'_';
        name.append(safe ? c : u'_');
    }
    // No hidden file, and never "." or "..".
    if (name.startsWith(u'.'))
        name.prepend(u'_');
    return name + QStringLiteral(".png");
}

QByteArray ClipboardCapture::imageToPNG(const QImage& image) {
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    return writer.write(image) ? png : QByteArray();
}

QImage ClipboardCapture::thumbnailImage(const QImage& image, int maxDimension) {
    const int width = image.width(), height = image.height();
    if (width <= 0 || height <= 0)
        return {};
    const double scale = double(maxDimension) / qMax(width, height);
    if (scale >= 1.0)
        return image;
    const QSize size(qMax(1, qRound(width * scale)), qMax(1, qRound(height * scale)));
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage ClipboardCapture::decodeImage(const QByteArray& data, const QByteArray& format) {
    if (format == "png") {
        const QImage image = PngImageDecoder::decode(data, kMaxDecodedBytes);
        if (!image.isNull())
            return image;
    }
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return decodeImage(buffer, format);
}

QImage ClipboardCapture::decodeImage(QIODevice& device, const QByteArray& format) {
    QImageReader reader(&device, format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    return decodeImage(reader);
}

QImage ClipboardCapture::decodeImage(QImageReader& reader) {
    const QSize size = reader.scaledSize().isValid() ? reader.scaledSize() : reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() * 4 > kMaxDecodedBytes)
        return {};
    return reader.read();
}

QByteArray ClipboardCapture::formatOfType(const QString& type) {
    if (type.isEmpty())
        return {};
    const QList<QByteArray> formats = QImageReader::imageFormatsForMimeType(type.toLatin1());
    return formats.isEmpty() ? QByteArray() : formats.first();
}

} // namespace zorvik
