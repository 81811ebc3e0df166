#include "runner/panels/ClipboardEntryWriter.h"

#include "platform/Pasteboard.h"
#include "channel/ChannelArguments.h"
#include "runner/clipboard/ClipboardCapture.h"

#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

namespace zorvik {

ClipboardEntryWriter::Request
ClipboardEntryWriter::Request::fromArguments(const QVariant& arguments) {
    const ChannelArguments args(arguments);
    Request request;
    request.type = args.string(QStringLiteral("type"), request.type);
    request.text = args.optionalString(QStringLiteral("text"));
    request.filePath = args.optionalString(QStringLiteral("filePath"));
    request.imageBlobPath = args.optionalString(QStringLiteral("imageBlobPath"));
    request.plainText = args.boolean(QStringLiteral("plainText"));
    return request;
}

bool ClipboardEntryWriter::write(const Request& request) const {
    if (request.type == QLatin1String("file")) {
        // The file itself, also when plain text was asked: its path is its only text.
        if (request.filePath && !request.filePath->isEmpty()) {
            pasteboard_.writeFile(*request.filePath);
            return true;
        }
        return writeText(request.text, false);
    }
    if (request.type == QLatin1String("image")) {
        if (!request.plainText && request.imageBlobPath && writeImage(*request.imageBlobPath))
            return true;
        return writeText(request.text, false);
    }
    return writeText(request.text, request.type == QLatin1String("url") && !request.plainText);
}

bool ClipboardEntryWriter::writeImage(const QString& path) const {
    if (!QFileInfo(path).isFile())
        return false;
    QImageReader reader(path);
    const QImage image = ClipboardCapture::decodeImage(reader);
    if (image.isNull())
        return false;
    pasteboard_.writeImage(image);
    return true;
}

bool ClipboardEntryWriter::writeText(const std::optional<QString>& text, bool withUrl) const {
    if (!text)
        return false;
    const QUrl url(*text, QUrl::StrictMode);
    if (withUrl && url.isValid() && !url.scheme().isEmpty())
        pasteboard_.writeLink(*text, url);
    else
        pasteboard_.writeText(*text);
    return true;
}

} // namespace zorvik
