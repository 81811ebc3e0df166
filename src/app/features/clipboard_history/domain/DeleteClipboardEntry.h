#pragma once

#include "app/features/clipboard_history/domain/ClipboardHistoryRepository.h"

namespace zorvik {

class DeleteClipboardEntry {
public:
    explicit DeleteClipboardEntry(ClipboardHistoryRepository& repository)
        : repository_(repository) {}

    QFuture<void> call(qint64 id) { return repository_.remove(id); }

private:
    ClipboardHistoryRepository& repository_;
};

} // namespace zorvik
