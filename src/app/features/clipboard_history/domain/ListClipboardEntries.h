#pragma once

#include "app/features/clipboard_history/domain/ClipboardHistoryRepository.h"

#include <memory>

namespace zorvik {

class ListClipboardEntries {
public:
    static constexpr qint64 kLimit = 200;
    // A list shows the start of each text; the whole text is read when it is pasted.
    static constexpr qint64 kPreviewChars = 2000;

    explicit ListClipboardEntries(std::shared_ptr<ClipboardHistoryRepository> repository)
        : repository_(std::move(repository)) {}

    // The newest entries, newest first, each text cut to kPreviewChars characters.
    QFuture<QList<ClipboardEntry>> call() {
        return repository_->listPreviews(kLimit, kPreviewChars);
    }

private:
    std::shared_ptr<ClipboardHistoryRepository> repository_;
};

} // namespace zorvik
