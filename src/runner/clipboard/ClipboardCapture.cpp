#include "runner/clipboard/ClipboardCapture.h"

#include "platform/FrontmostApplication.h"
#include "platform/Pasteboard.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QUrl>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvik {

namespace {

constexpr qsizetype kMaxIconNameLength = 200;

bool isWebLink(const QString& text) {
    return text.startsWith(QLatin1String("http://")) ||
           text.startsWith(QLatin1String("https://")) || text.startsWith(QLatin1String("ftp://"));
}

QString newUuid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

bool writeAtomically(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// Only regular files have a size worth reporting, and only they can be read without blocking
// (a FIFO would wait for a writer).
std::optional<qint64> regularFileSize(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return qint64(status.st_size);
}

bool openRegularFile(const QString& path, QFile& file) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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

} // namespace

ClipboardCapture::ClipboardCapture(const Pasteboard& pasteboard,
                                   const FrontmostApplication& frontmost, ClipboardFolders folders)
    : pasteboard_(pasteboard), frontmost_(frontmost), folders_(std::move(folders)) {}

std::optional<QVariantMap> ClipboardCapture::capture(qint64 changeCount) const {
    if (pasteboard_.changeCount() != changeCount)
        return std::nullopt;
    const QStringList types = pasteboard_.types();
    if (Pasteboard::isTransient(types) || pasteboard_.isConcealed(types))
        return std::nullopt;
    const Content content = readContent(types);
    if (pasteboard_.changeCount() != changeCount)
        return std::nullopt;

    QVariantMap event = sourceFields(types);
    if (!content.filePath.isEmpty()) {
        addFileFields(content.filePath, event);
        return event;
    }
    if (!content.imageData.isEmpty() && addImageFields(content, event))
        return event;
    if (types.contains(Pasteboard::kUriListType)) {
        const QString link = content.link.value_or(content.text);
        if (isWebLink(link)) {
            event.insert("type", "url");
            event.insert("text", link);
            return event;
        }
    }
    if (content.text.isEmpty())
        return std::nullopt;
    event.insert("type", isWebLink(content.text) ? "url" : "text");
    event.insert("text", content.text);
    return event;
}

ClipboardCapture::Content ClipboardCapture::readContent(const QStringList& types) const {
    Content content;
    if (types.contains(Pasteboard::kUriListType)) {
        const QStringList uris = pasteboard_.uriList();
        if (!uris.isEmpty()) {
            const QUrl url(uris.first());
            if (url.isLocalFile() && !url.toLocalFile().isEmpty()) {
                content.filePath = url.toLocalFile();
                return content; // the file wins over everything else
            }
            content.link = uris.first();
        }
    }
    content.imageType = Pasteboard::imageType(types);
    if (!content.imageType.isEmpty())
        content.imageData = pasteboard_.data(content.imageType);
    if (types.contains(Pasteboard::kTextType))
        content.text = pasteboard_.text();
    return content;
}

QVariantMap ClipboardCapture::sourceFields(const QStringList& types) const {
    QVariantMap event;
    if (types.contains(kRemoteClipboardType)) {
        event.insert("sourceAppName", "Universal Clipboard");
        event.insert("sourceAppBundleId", kUniversalClipboardBundleId);
    } else {
        const std::optional<FrontmostApplicationInfo> app = frontmost_.current();
        event.insert("sourceAppName", app ? app->name : QString());
        event.insert("sourceAppBundleId", app ? app->id : QString());
        if (const std::optional<QString> icon = cacheAppIcon(app))
            event.insert("sourceAppIconPath", *icon);
    }
    event.insert("copiedAtEpochMs", QDateTime::currentMSecsSinceEpoch());
    return event;
}

void ClipboardCapture::addFileFields(const QString& path, QVariantMap& event) const {
    event.insert("type", "file");
    event.insert("filePath", path);
    event.insert("text", QFileInfo(path).fileName());
    if (const std::optional<qint64> size = regularFileSize(path))
        event.insert("byteSize", *size);

    QFile file;
    if (!openRegularFile(path, file))
        return;
    QImageReader reader(&file);
    const QImage image = decodeImage(reader);
    if (image.isNull())
        return;
    event.insert("width", image.width());
    event.insert("height", image.height());
    const QString thumbPath =
        ClipboardFolders::file(folders_.thumbs, newUuid() + QStringLiteral("_thumb.png"));
    if (writeThumbnail(image, thumbPath))
        event.insert("thumbnailPath", thumbPath);
}

bool ClipboardCapture::addImageFields(const Content& content, QVariantMap& event) const {
    QBuffer buffer;
    buffer.setData(content.imageData);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const bool isPng = reader.format() == "png"; // known only before reading
    const QImage image = decodeImage(reader);
    if (image.isNull())
        return false;
    // PNG data that decodes is already the blob; encoding a screenshot again costs far more
    // than decoding it.
    const QByteArray png = isPng ? content.imageData : imageToPNG(image);
    const QString uuid = newUuid();
    const QString blobPath = ClipboardFolders::file(folders_.blobs, uuid + QStringLiteral(".png"));
    if (png.isEmpty() || !writeAtomically(blobPath, png))
        return false;

    event.insert("type", "image");
    event.insert("imageBlobPath", blobPath);
    event.insert("byteSize", qint64(png.size()));
    event.insert("width", image.width());
    event.insert("height", image.height());
    const QString thumbPath =
        ClipboardFolders::file(folders_.thumbs, uuid + QStringLiteral("_thumb.png"));
    if (writeThumbnail(image, thumbPath))
        event.insert("thumbnailPath", thumbPath);
    return true;
}

bool ClipboardCapture::writeThumbnail(const QImage& image, const QString& path) const {
    const QImage thumbnail = thumbnailImage(image, kThumbnailMaxDimension);
    const QByteArray png = thumbnail.isNull() ? QByteArray() : imageToPNG(thumbnail);
    return !png.isEmpty() && writeAtomically(path, png);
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
    writeAtomically(path, png); // a failed write still names the file, as for every capture file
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

QImage ClipboardCapture::decodeImage(QImageReader& reader) {
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() * 4 > kMaxDecodedBytes)
        return {};
    return reader.read();
}

} // namespace zorvik
