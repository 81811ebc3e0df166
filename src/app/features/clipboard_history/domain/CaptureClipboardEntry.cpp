#include "app/features/clipboard_history/domain/CaptureClipboardEntry.h"

#include "app/features/clipboard_history/domain/ClipboardHistoryRepository.h"
#include "app/features/clipboard_history/domain/ContentHasher.h"
#include "app/features/clipboard_history/domain/UrlDetector.h"
#include "ground/async/FailedFuture.h"

namespace zorvik {

CaptureClipboardEntry::CaptureClipboardEntry(std::shared_ptr<ClipboardHistoryRepository> repository,
                                             std::shared_ptr<const ContentHasher> hasher,
                                             std::shared_ptr<const UrlDetector> urls)
    : repository_(std::move(repository)), hasher_(std::move(hasher)), urls_(std::move(urls)) {}

ClipboardEntryKind CaptureClipboardEntry::deriveKind(const RawClipboardEvent& event) const {
    const ClipboardEntry& capture = event.entry;
    if (capture.kind != ClipboardEntryKind::text)
        return capture.kind;
    return capture.text && urls_->isUrl(*capture.text) ? ClipboardEntryKind::url
                                                       : ClipboardEntryKind::text;
}

QString CaptureClipboardEntry::computeHash(const RawClipboardEvent& event,
                                           ClipboardEntryKind kind) const {
    const ClipboardEntry& capture = event.entry;
    switch (kind) {
    case ClipboardEntryKind::text:
    case ClipboardEntryKind::url:
        return hasher_->hashText(capture.text.value_or(QString()));
    case ClipboardEntryKind::image:
        return hasher_->hashText(capture.imageBlobPath.value_or(QString()));
    case ClipboardEntryKind::file:
        return hasher_->hashText(capture.filePath.value_or(QString()));
    }
    return {};
}

ClipboardEntry CaptureClipboardEntry::entityOf(const RawClipboardEvent& event) const {
    ClipboardEntry entry = event.entry;
    entry.id.reset();
    entry.kind = deriveKind(event);
    // A text's size is kept as well: retention bounds the bytes kept without reading them.
    if (!entry.byteSize && entry.text &&
        (entry.kind == ClipboardEntryKind::text || entry.kind == ClipboardEntryKind::url))
        entry.byteSize = qint64(entry.text->toUtf8().size());
    entry.contentHash = computeHash(event, entry.kind);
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
