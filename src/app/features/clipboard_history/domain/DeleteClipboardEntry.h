/*
 * Deletes one stored entry by its id by forwarding to the shared repository, returning the
 * repository's own future.
 */
#pragma once

#include "app/features/clipboard_history/domain/ClipboardHistoryRepository.h"

#include <memory>

namespace zorvik {

class DeleteClipboardEntry {
public:
    explicit DeleteClipboardEntry(std::shared_ptr<ClipboardHistoryRepository> repository)
        : repository_(std::move(repository)) {}

    QFuture<void> call(qint64 id) { return repository_->remove(id); }

private:
    std::shared_ptr<ClipboardHistoryRepository> repository_;
};

} // namespace zorvik
