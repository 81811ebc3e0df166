#include "runner/panels/ClipboardEntryWriter.h"

#include "channel/ClipboardEntryKind.h"
#include "platform/Pasteboard.h"
#include "runner/clipboard/ClipboardCapture.h"

#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

namespace zorvik {

bool ClipboardEntryWriter::write(const PasteboardWrite& request) const {
    if (request.type == clipboardEntryKindName(ClipboardEntryKind::file)) {
        // The file itself, also when plain text was asked: its path is its only text.
        if (request.filePath && !request.filePath->isEmpty()) {
            pasteboard_.writeFile(*request.filePath);
            return true;
        }
        return writeText(request.text, false);
    }
    if (request.type == clipboardEntryKindName(ClipboardEntryKind::image)) {
        if (!request.plainText && request.imageBlobPath && writeImage(*request.imageBlobPath))
            return true;
        return writeText(request.text, false);
    }
    return writeText(request.text,
                     request.type == clipboardEntryKindName(ClipboardEntryKind::url) &&
                         !request.plainText);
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
