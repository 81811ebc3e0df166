#include "app/features/clipboard_history/data/ClipboardEntryMapper.h"

#include "app/features/clipboard_history/domain/ClipboardEventFormatException.h"

namespace zorvik {

ClipboardEntry ClipboardEntryMapper::fromRow(const db::ClipboardEntry& row) {
    const std::optional<ClipboardEntryKind> kind = clipboardEntryKindFromName(row.type);
    if (!kind)
        throw ClipboardEventFormatException(
            QStringLiteral("Tipo de entrada desconocido: \"%1\"").arg(row.type));
    ClipboardEntry entry;
    entry.id = row.id;
    entry.kind = *kind;
    entry.text = row.textContent;
    entry.imageBlobPath = row.imageBlobPath;
    entry.thumbnailPath = row.thumbnailPath;
    entry.filePath = row.filePath;
    entry.byteSize = row.byteSize;
    entry.width = row.width;
    entry.height = row.height;
    entry.sourceAppName = row.sourceAppName;
    entry.sourceAppBundleId = row.sourceAppBundleId;
    entry.sourceAppIconPath = row.sourceAppIconPath;
    entry.contentHash = row.contentHash;
    entry.copiedAt = row.copiedAt.toUTC();
    return entry;
}

db::ClipboardEntriesCompanion ClipboardEntryMapper::toCompanion(const ClipboardEntry& entry) {
    db::ClipboardEntriesCompanion values;
    values.type = clipboardEntryKindName(entry.kind);
    values.textContent = entry.text;
    values.filePath = entry.filePath;
    values.imageBlobPath = entry.imageBlobPath;
    values.thumbnailPath = entry.thumbnailPath;
    values.byteSize = entry.byteSize;
    values.width = entry.width;
    values.height = entry.height;
    values.sourceAppName = entry.sourceAppName;
    values.sourceAppBundleId = entry.sourceAppBundleId;
    values.sourceAppIconPath = entry.sourceAppIconPath;
    values.contentHash = entry.contentHash;
    values.copiedAt = entry.copiedAt;
    return values;
}

} // namespace zorvik
