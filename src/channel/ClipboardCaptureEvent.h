#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace zorvik {

// One pasteboard capture, as the host reports it to the clipboard engine in
// "clipboardEntryCaptured" (keys in ClipboardCaptureKeys.h). The host builds it and sends
// toMap(); the App reads it back with fromMap().
struct ClipboardCaptureEvent {
    QString type; // "text", "url", "image" or "file"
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

    // Absent values are left out, never sent as null.
    QVariantMap toMap() const;
    // Strict: a missing "type" or "copiedAtEpochMs", or a value of the wrong type under any key,
    // throws PayloadFormatException. An absent or null source name or id becomes "".
    static ClipboardCaptureEvent fromMap(const QVariantMap& map);

    bool operator==(const ClipboardCaptureEvent&) const = default;
};

} // namespace zorvik
