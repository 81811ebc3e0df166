#include "app/features/clipboard_history/domain/CaptureClipboardEntry.h"

#include "ground/async/FailedFuture.h"
#include "app/features/clipboard_history/domain/ClipboardHistoryRepository.h"
#include "app/features/clipboard_history/domain/ContentHasher.h"
#include "app/features/clipboard_history/domain/UrlDetector.h"

namespace zorvik {

CaptureClipboardEntry::CaptureClipboardEntry(std::shared_ptr<ClipboardHistoryRepository> repository,
                                             std::shared_ptr<const ContentHasher> hasher,
                                             std::shared_ptr<const UrlDetector> urls)
    : repository_(std::move(repository)), hasher_(std::move(hasher)), urls_(std::move(urls)) {}

ClipboardEntryKind CaptureClipboardEntry::deriveKind(const RawClipboardEvent& event) const {
    if (event.type == QLatin1String("url"))
        return ClipboardEntryKind::url;
    if (event.type == QLatin1String("image"))
        return ClipboardEntryKind::image;
    if (event.type == QLatin1String("file"))
        return ClipboardEntryKind::file;
    return event.text && urls_->isUrl(*event.text) ? ClipboardEntryKind::url
                                                   : ClipboardEntryKind::text;
}

QString CaptureClipboardEntry::computeHash(const RawClipboardEvent& event,
                                           ClipboardEntryKind kind) const {
    switch (kind) {
    case ClipboardEntryKind::text:
    case ClipboardEntryKind::url:
        return hasher_->hashText(event.text.value_or(QString()));
    case ClipboardEntryKind::image:
        return hasher_->hashText(event.imageBlobPath.value_or(QString()));
    case ClipboardEntryKind::file:
        return hasher_->hashText(event.filePath.value_or(QString()));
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
    // A text's size is kept as well: retention bounds the bytes kept without reading them.
    entry.byteSize = event.byteSize;
    if (!entry.byteSize && event.text &&
        (entry.kind == ClipboardEntryKind::text || entry.kind == ClipboardEntryKind::url))
        entry.byteSize = qint64(event.text->toUtf8().size());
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
    try {
        return repository_->saveUnlessRepeat(entityOf(event)).then([](bool) {});
    } catch (...) {
        return failedFuture(std::current_exception());
    }
}

} // namespace zorvik
