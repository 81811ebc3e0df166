#pragma once

#include "app/features/clipboard_history/domain/ClipboardEvents.h"
#include "app/features/clipboard_history/domain/NativeClipboardBridge.h"

namespace zorvik {

class MenuChannelRouter;

// The bridge over the engine's menu channel. Errors of the host pass to the caller unchanged.
class MenuChannelClipboardBridge : public NativeClipboardBridge {
public:
    explicit MenuChannelClipboardBridge(MenuChannelRouter& router) : router_(router) {}

    // Installs the capture handler on first use.
    ClipboardEvents& changes() override;
    QFuture<void> setPasteboard(const ClipboardEntry& entry, bool plainText) override;
    QFuture<PasteOutcome> pasteIntoPreviousApp(bool plainText) override;
    QFuture<bool> isAccessibilityTrusted() override;
    QFuture<void> requestAccessibility() override;
    QFuture<void> quickLook(const QString& path) override;
    QFuture<void> showInFinder(const QString& path) override;
    QFuture<void> openUrl(const QString& url) override;

private:
    QFuture<void> send(const char* method, const QVariant& arguments = {});
    void installCaptureHandler();

    MenuChannelRouter& router_;
    ClipboardEvents events_;
    bool handlerInstalled_ = false;
};

} // namespace zorvik
