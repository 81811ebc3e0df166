#pragma once

#include "platform/FrontmostApplicationInfo.h"
#include "runner/clipboard/ClipboardFolders.h"

#include <QByteArray>
#include <QImage>
#include <QVariantMap>

#include <optional>

class QImageReader;

namespace zorvik {

class FrontmostApplication;
class Pasteboard;

// Turns what is on the pasteboard into the fields of one "clipboardEntryCaptured" event, trying
// file, image, link and text in this order, and writes the image, thumbnail and icon files.
// Runs on the capture worker; it keeps no state between captures.
class ClipboardCapture {
public:
    static constexpr const char* kRemoteClipboardType = "com.apple.is-remote-clipboard";
    static constexpr const char* kUniversalClipboardBundleId = "com.apple.universalclipboard";
    static constexpr int kThumbnailMaxDimension = 240;
    // Images that would take more than this at 32 bits a pixel are not decoded: Qt's own limit
    // counts the decoded format, and a 1-bit image passing it would still grow 32-fold when
    // scaled for its thumbnail.
    static constexpr qint64 kMaxDecodedBytes = 128LL * 1024 * 1024;

    ClipboardCapture(const Pasteboard& pasteboard, const FrontmostApplication& frontmost,
                     ClipboardFolders folders);

    // The event fields of the pasteboard's content, absent values left out; none when nothing
    // is to be recorded, or when the pasteboard has moved on from changeCount (the capture of
    // that later change reports the content).
    std::optional<QVariantMap> capture(qint64 changeCount) const;

    // The icon file of the application, written on first use and then kept; none without an
    // application, an id or an icon.
    std::optional<QString> cacheAppIcon(const std::optional<FrontmostApplicationInfo>& app) const;

    // "<id>.png" with every character that could leave the icons folder replaced; empty for an
    // empty id.
    static QString iconFileName(const QString& appId);
    static QByteArray imageToPNG(const QImage& image);
    // The image itself when its longer side is within maxDimension, else scaled down to it.
    static QImage thumbnailImage(const QImage& image, int maxDimension);
    // Null for undecodable data and for images over kMaxDecodedBytes.
    static QImage decodeImage(QImageReader& reader);

private:
    struct Content {
        QString filePath;            // the first entry of the URI list, when a local file
        std::optional<QString> link; // that entry as written, when not a local file
        QString imageType;
        QByteArray imageData;
        QString text;
    };

    Content readContent(const QStringList& types) const;
    QVariantMap sourceFields(const QStringList& types) const;
    void addFileFields(const QString& path, QVariantMap& event) const;
    bool addImageFields(const Content& content, QVariantMap& event) const;
    bool writeThumbnail(const QImage& image, const QString& path) const;

    const Pasteboard& pasteboard_;
    const FrontmostApplication& frontmost_;
    const ClipboardFolders folders_;
};

} // namespace zorvik
