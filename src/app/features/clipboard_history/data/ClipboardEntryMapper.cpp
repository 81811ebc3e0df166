#include "app/features/clipboard_history/data/ClipboardEntryMapper.h"

namespace zorvik {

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
