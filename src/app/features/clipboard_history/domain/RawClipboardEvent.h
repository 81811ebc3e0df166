#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace zorvik {

// One capture as the host reports it in "clipboardEntryCaptured".
struct RawClipboardEvent {
    QString type;
    std::optional<QString> text;
    std::optional<QString> filePath;
    std::optional<QString> imageBlobPath;
    std::optional<QString> thumbnailPath;
    std::optional<qint64> byteSize;
    std::optional<qint64> width;
    std::optional<qint64> height;
    QString sourceAppName;
    QString sourceAppBundleId;
    std::optional<QString> sourceAppIconPath;
    qint64 copiedAtEpochMs = 0;

    // Strict: a missing "type" or "copiedAtEpochMs", or a value of the wrong type under any key,
    // throws ClipboardEventFormatException.
    static RawClipboardEvent fromMap(const QVariantMap& map);

    bool operator==(const RawClipboardEvent&) const = default;
};

} // namespace zorvik
