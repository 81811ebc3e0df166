#pragma once

#include "channel/ClipboardEntryKind.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace zorvik {

// One clipboard item: what the host captures, what the history stores and what the panel shows.
// A capture has no id and no hash yet; the history gives it both.
struct ClipboardEntry {
    std::optional<qint64> id;
    ClipboardEntryKind kind = ClipboardEntryKind::text;
    std::optional<QString> text;
    std::optional<QString> imageBlobPath;
    std::optional<QString> thumbnailPath;
    std::optional<QString> filePath;
    std::optional<qint64> byteSize;
    std::optional<qint64> width;
    std::optional<qint64> height;
    QString sourceAppName;
    QString sourceAppBundleId;
    std::optional<QString> sourceAppIconPath;
    QString contentHash;
    QDateTime copiedAt; // UTC

    // Copied on another device and received over the shared clipboard.
    bool isUniversalClipboard() const {
        return sourceAppBundleId == QLatin1String("com.apple.universalclipboard");
    }

    bool operator==(const ClipboardEntry&) const = default;
};

} // namespace zorvik
