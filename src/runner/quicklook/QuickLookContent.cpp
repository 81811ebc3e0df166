#include "runner/quicklook/QuickLookContent.h"

#include "runner/clipboard/ClipboardCapture.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QStringDecoder>

namespace zorvik {

namespace {

QImage readImage(const QString& path) {
    QImageReader reader(path);
    if (!reader.canRead())
        return {};
    const QSize size = reader.size();
    if (size.isValid() &&
        qMax(size.width(), size.height()) > QuickLookContent::kMaxImageDimension) {
        reader.setScaledSize(size.scaled(QuickLookContent::kMaxImageDimension,
                                         QuickLookContent::kMaxImageDimension,
                                         Qt::KeepAspectRatio));
    }
    return ClipboardCapture::decodeImage(reader);
}

// The start of the file as UTF-8; false when it is not text.
bool readText(const QString& path, QuickLookContent& content) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.read(QuickLookContent::kMaxTextBytes);
    if (bytes.contains('\0'))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    content.text = decoder(bytes);
    content.truncated = !file.atEnd();
    return true;
}

} // namespace

QuickLookContent QuickLookContent::load(const QString& path) {
    QuickLookContent content;
    content.path = path;
    const QFileInfo info(path);
    content.name = info.fileName();
    // Devices, pipes and folders are never opened: reading them could block or never end.
    if (!info.isFile())
        return content;
    content.byteSize = info.size();
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    content.typeName = type.comment();
    content.iconName = type.iconName();
    if (type.name().startsWith(QLatin1String("image/"))) {
        content.image = readImage(path);
        if (!content.image.isNull())
            content.kind = Kind::image;
    } else if (type.inherits(QStringLiteral("text/plain")) && readText(path, content)) {
        content.kind = Kind::text;
    }
    return content;
}

} // namespace zorvik
