#include "app/features/clipboard_history/domain/CaptureClipboardEntry.h"

#include "app/features/clipboard_history/domain/ClipboardHistoryRepository.h"
#include "app/features/clipboard_history/domain/ContentHasher.h"
#include "app/features/clipboard_history/domain/UrlDetector.h"

namespace zorvik {

CaptureClipboardEntry::CaptureClipboardEntry(ClipboardHistoryRepository& repository,
                                             const ContentHasher& hasher, const UrlDetector& urls)
    : repository_(repository), hasher_(hasher), urls_(urls) {}

ClipboardEntryKind CaptureClipboardEntry::deriveKind(const RawClipboardEvent& event) const {
    if (event.type == QLatin1String("url"))
        return ClipboardEntryKind::url;
    if (event.type == QLatin1String("image"))
        return ClipboardEntryKind::image;
    if (event.type == QLatin1String("file"))
        return ClipboardEntryKind::file;
    return event.text && urls_.isUrl(*event.text) ? ClipboardEntryKind::url
                                                  : ClipboardEntryKind::text;
}

QString CaptureClipboardEntry::computeHash(const RawClipboardEvent& event,
                                           ClipboardEntryKind kind) const {
    switch (kind) {
    case ClipboardEntryKind::text:
    case ClipboardEntryKind::url:
        return hasher_.hashText(event.text.value_or(QString()));
    case ClipboardEntryKind::image:
        return hasher_.hashText(event.imageBlobPath.value_or(QString()));
    case ClipboardEntryKind::file:
        return hasher_.hashText(event.filePath.value_or(QString()));
    }
    return {};
}

ClipboardEntry CaptureClipboardEntry::entityOf(const RawClipboardEvent& event) const {
    ClipboardEntry entry;
    entry.kind = deriveKind(event);
    entry.text = event.text;
    entry.imageBlobPath = event.imageBlobPath;
    entry.thumbnailPath = event.thumbnailPath;
    entry.filePath = event.filePath;
    entry.byteSize = event.byteSize;
    entry.width = event.width;
    entry.height = event.height;
    entry.sourceAppName = event.sourceAppName;
    entry.sourceAppBundleId = event.sourceAppBundleId;
    entry.sourceAppIconPath = event.sourceAppIconPath;
    entry.contentHash = computeHash(event, entry.kind);
    entry.copiedAt = QDateTime::fromMSecsSinceEpoch(event.copiedAtEpochMs, Qt::UTC);
    return entry;
}

QFuture<void> CaptureClipboardEntry::call(const RawClipboardEvent& event) {
    ClipboardEntry entry;
    try {
        entry = entityOf(event);
    } catch (...) {
        return QtFuture::makeExceptionalFuture(std::current_exception());
    }
    return repository_.list(1)
        .then(this,
              [this, entry](const QList<ClipboardEntry>& newest) {
                  if (!newest.isEmpty() && newest.first().contentHash == entry.contentHash)
                      return repository_.discardFiles(entry, newest.first());
                  return repository_.save(entry)
                      .then(this, [this] { return repository_.applyRetentionPolicy(); })
                      .unwrap();
              })
        .unwrap();
}

} // namespace zorvik
