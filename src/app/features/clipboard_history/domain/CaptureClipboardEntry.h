#pragma once

#include "app/features/clipboard_history/domain/RawClipboardEvent.h"
#include "channel/ClipboardEntry.h"

#include <QFuture>
#include <QObject>

#include <memory>

namespace zorvik {

class ClipboardHistoryRepository;
class ContentHasher;
class UrlDetector;

// Stores one capture unless it repeats the newest entry, then prunes the history, as one
// database transaction: two captures arriving together cannot both pass the repeat check.
class CaptureClipboardEntry : public QObject {
    Q_OBJECT
public:
    CaptureClipboardEntry(std::shared_ptr<ClipboardHistoryRepository> repository,
                          std::shared_ptr<const ContentHasher> hasher,
                          std::shared_ptr<const UrlDetector> urls);

    QFuture<void> call(const RawClipboardEvent& event);

    ClipboardEntryKind deriveKind(const RawClipboardEvent& event) const;
    QString computeHash(const RawClipboardEvent& event, ClipboardEntryKind kind) const;

private:
    ClipboardEntry entityOf(const RawClipboardEvent& event) const;

    std::shared_ptr<ClipboardHistoryRepository> repository_;
    std::shared_ptr<const ContentHasher> hasher_;
    std::shared_ptr<const UrlDetector> urls_;
};

} // namespace zorvik
