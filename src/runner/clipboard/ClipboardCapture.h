#pragma once

#include "channel/ClipboardCaptureEvent.h"
#include "ground/async/Clock.h"
#include "platform/FrontmostApplicationInfo.h"
#include "platform/PasteboardRead.h"
#include "runner/clipboard/ClipboardFolders.h"

#include <QByteArray>
#include <QImage>

#include <optional>

class QIODevice;

class QImageReader;

namespace zorvik {

class FrontmostApplication;
class Pasteboard;

// Turns what is on the pasteboard into one "clipboardEntryCaptured" event, trying file, image,
// link and text in this order, and writes the image, thumbnail and icon files. Runs on the
// capture worker; it keeps no state between captures and holds one format's data at a time.
class ClipboardCapture {
public:
    static constexpr const char* kRemoteClipboardType = "com.apple.is-remote-clipboard";
    static constexpr const char* kUniversalClipboardBundleId = "com.apple.universalclipboard";
    static constexpr int kThumbnailMaxDimension = 240;
    // Images that would take more than this at 32 bits a pixel are not decoded: Qt's own limit
    // counts the decoded format, and a 1-bit image passing it would still grow 32-fold when
    // scaled for its thumbnail. Encoded image data is bounded by the same figure.
    static constexpr qint64 kMaxDecodedBytes = 128LL * 1024 * 1024;
    static constexpr qint64 kMaxTextBytes = 32LL * 1024 * 1024;
    static constexpr qint64 kMaxUriListBytes = 1024 * 1024;

    ClipboardCapture(const Pasteboard& pasteboard, const FrontmostApplication& frontmost,
                     ClipboardFolders folders, Clock& clock = Clock::system());

    // The event of the pasteboard's content; none when nothing is to be recorded, when a read
    // was refused (over its limit or too slow, one log line), or when the pasteboard has moved
    // on from changeCount (the capture of that later change reports the content).
    std::optional<ClipboardCaptureEvent> capture(qint64 changeCount) const;

    // The icon file of the application, written on first use and then kept; none without an
    // application, an id or an icon.
    std::optional<QString> cacheAppIcon(const std::optional<FrontmostApplicationInfo>& app) const;

    // "<id>.png" with every character that could leave the icons folder replaced; empty for an
    // empty id.
    static QString iconFileName(const QString& appId);
    static QByteArray imageToPNG(const QImage& image);
    // The image itself when its longer side is within maxDimension, else scaled down to it.
    static QImage thumbnailImage(const QImage& image, int maxDimension);
    // Decodes with the named format only (never guessed from the bytes); null for data that is
    // not of that format and for images over kMaxDecodedBytes.
    static QImage decodeImage(QIODevice& device, const QByteArray& format);
    // The same for data in memory; the PNGs of screenshots go to PngImageDecoder first.
    static QImage decodeImage(const QByteArray& data, const QByteArray& format);
    // The same size limit for a reader set up by the caller (files we show or write back).
    static QImage decodeImage(QImageReader& reader);
    // The decoder of an offered image type ("image/png" gives "png"); empty when none.
    static QByteArray formatOfType(const QString& type);

private:
    enum class Step { captured, next, stop };

    ClipboardEntry sourceFields(const QStringList& types) const;
    std::optional<PasteboardRead> readBounded(const QString& type, qint64 maxBytes) const;
    Step tryFile(const QStringList& types, ClipboardEntry& entry,
                 std::optional<QString>* link) const;
    Step tryImage(const QStringList& types, ClipboardEntry& entry) const;
    Step tryText(const QStringList& types, const std::optional<QString>& link,
                 ClipboardEntry& entry) const;
    void addFileFields(const QString& path, ClipboardEntry& entry) const;
    bool writeThumbnail(const QImage& image, const QString& path) const;

    const Pasteboard& pasteboard_;
    const FrontmostApplication& frontmost_;
    const ClipboardFolders folders_;
    Clock& clock_;
};

} // namespace zorvik
