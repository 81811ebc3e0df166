/*
 * Plain value holding one row of "clipboard_entries" with defaulted equality and a Qt hash, so
 * rows can be compared and used as keys in Qt's hashed containers.
 */
#pragma once

#include "app/db/RowHash.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace zorvik::db {

// One row of the table "clipboard_entries".
struct ClipboardEntry {
    qint64 id = 0;
    QString type;
    std::optional<QString> textContent;
    std::optional<QString> filePath;
    std::optional<QString> imageBlobPath;
    std::optional<QString> thumbnailPath;
    std::optional<qint64> byteSize;
    std::optional<qint64> width;
    std::optional<qint64> height;
    QString sourceAppName;
    QString sourceAppBundleId;
    std::optional<QString> sourceAppIconPath;
    QString contentHash;
    QDateTime copiedAt;

    bool operator==(const ClipboardEntry&) const = default;
};

// Folds every field through hashField in declaration order, the same fields the defaulted
// operator== compares, so equal entries always hash equal.
inline size_t qHash(const ClipboardEntry& entry, size_t seed = 0) {
    seed = hashField(seed, entry.id);
    seed = hashField(seed, entry.type);
    seed = hashField(seed, entry.textContent);
    seed = hashField(seed, entry.filePath);
    seed = hashField(seed, entry.imageBlobPath);
    seed = hashField(seed, entry.thumbnailPath);
    seed = hashField(seed, entry.byteSize);
    seed = hashField(seed, entry.width);
    seed = hashField(seed, entry.height);
    seed = hashField(seed, entry.sourceAppName);
    seed = hashField(seed, entry.sourceAppBundleId);
    seed = hashField(seed, entry.sourceAppIconPath);
    seed = hashField(seed, entry.contentHash);
    return hashField(seed, entry.copiedAt);
}

} // namespace zorvik::db
