#pragma once

#include "app/features/clipboard_history/domain/NativeClipboardBridge.h"

#include <QObject>

namespace zorvik {

// Puts the entry on the pasteboard, then asks the host to paste it where the user came from.
class PasteClipboardEntry : public QObject {
    Q_OBJECT
public:
    explicit PasteClipboardEntry(NativeClipboardBridge& bridge) : bridge_(bridge) {}

    QFuture<PasteOutcome> call(const ClipboardEntry& entry, bool plainText) {
        return bridge_.setPasteboard(entry, plainText)
            .then(this, [this, plainText] { return bridge_.pasteIntoPreviousApp(plainText); })
            .unwrap();
    }

private:
    NativeClipboardBridge& bridge_;
};

} // namespace zorvik
