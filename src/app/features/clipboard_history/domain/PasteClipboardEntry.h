#pragma once

#include "app/features/clipboard_history/domain/ClipboardHistoryRepository.h"
#include "app/features/clipboard_history/domain/NativeClipboardBridge.h"

#include <QObject>

#include <memory>

namespace zorvik {

// Puts the entry on the pasteboard, then asks the host to paste it where the user came from.
// A listed entry carries only the start of its text: the stored entry is what goes.
class PasteClipboardEntry : public QObject {
    Q_OBJECT
public:
    PasteClipboardEntry(std::shared_ptr<NativeClipboardBridge> bridge,
                        std::shared_ptr<ClipboardHistoryRepository> repository)
        : bridge_(std::move(bridge)), repository_(std::move(repository)) {}

    QFuture<PasteOutcome> call(const ClipboardEntry& entry, bool plainText) {
        return whole(entry)
            .then(this,
                  [this, plainText](const ClipboardEntry& stored) {
                      return bridge_->setPasteboard(stored, plainText);
                  })
            .unwrap()
            .then(this, [this, plainText] { return bridge_->pasteIntoPreviousApp(plainText); })
            .unwrap();
    }

private:
    QFuture<ClipboardEntry> whole(const ClipboardEntry& entry) {
        if (!entry.id)
            return QtFuture::makeReadyFuture(entry);
        return repository_->find(*entry.id).then(
            this, [entry](const std::optional<ClipboardEntry>& stored) {
                return stored.value_or(entry);
            });
    }

    std::shared_ptr<NativeClipboardBridge> bridge_;
    std::shared_ptr<ClipboardHistoryRepository> repository_;
};

} // namespace zorvik
