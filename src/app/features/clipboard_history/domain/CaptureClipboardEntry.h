#pragma once

#include "app/features/clipboard_history/domain/ClipboardEntry.h"
#include "app/features/clipboard_history/domain/RawClipboardEvent.h"

#include <QFuture>
#include <QObject>

namespace zorvik {

class ClipboardHistoryRepository;
class ContentHasher;
class UrlDetector;

// Stores one capture unless it repeats the newest entry, then prunes the history.
class CaptureClipboardEntry : public QObject {
    Q_OBJECT
public:
    CaptureClipboardEntry(ClipboardHistoryRepository& repository, const ContentHasher& hasher,
                          const UrlDetector& urls);

    QFuture<void> call(const RawClipboardEvent& event);

    ClipboardEntryKind deriveKind(const RawClipboardEvent& event) const;
    QString computeHash(const RawClipboardEvent& event, ClipboardEntryKind kind) const;

private:
    ClipboardEntry entityOf(const RawClipboardEvent& event) const;

    ClipboardHistoryRepository& repository_;
    const ContentHasher& hasher_;
    const UrlDetector& urls_;
};

} // namespace zorvik
