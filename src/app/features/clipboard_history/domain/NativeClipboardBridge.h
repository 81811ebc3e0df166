/*
 * Abstract host interface. Implementations supply the capture stream through changes() and run
 * each pasteboard, permission and desktop request asynchronously, answering with a QFuture.
 */
#pragma once

#include "app/features/clipboard_history/domain/PasteOutcome.h"
#include "channel/ClipboardEntry.h"

#include <QFuture>

namespace zorvik {

class ClipboardEvents;

// What the clipboard panel needs of the host's pasteboard services.
class NativeClipboardBridge {
public:
    virtual ~NativeClipboardBridge() = default;

    // Returned by reference: the bridge keeps the stream and callers only connect to it.
    virtual ClipboardEvents& changes() = 0;
    virtual QFuture<void> setPasteboard(const ClipboardEntry& entry, bool plainText) = 0;
    virtual QFuture<PasteOutcome> pasteIntoPreviousApp(bool plainText) = 0;
    virtual QFuture<bool> isAccessibilityTrusted() = 0;
    virtual QFuture<void> requestAccessibility() = 0;
    virtual QFuture<void> quickLook(const QString& path) = 0;
    virtual QFuture<void> showInFinder(const QString& path) = 0;
    virtual QFuture<void> openUrl(const QString& url) = 0;
};

} // namespace zorvik
