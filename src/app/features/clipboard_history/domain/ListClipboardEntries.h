#pragma once

#include "app/features/clipboard_history/domain/ClipboardHistoryRepository.h"

namespace zorvik {

class ListClipboardEntries {
public:
    static constexpr qint64 kLimit = 200;

    explicit ListClipboardEntries(ClipboardHistoryRepository& repository)
        : repository_(repository) {}

    // The newest entries, newest first.
    QFuture<QList<ClipboardEntry>> call() { return repository_.list(kLimit); }

private:
    ClipboardHistoryRepository& repository_;
};

} // namespace zorvik
