#pragma once

#include "channel/ClipboardEntry.h"

#include <QFuture>
#include <QObject>

#include <memory>

namespace zorvik {

class DeleteClipboardEntry;
class MenuChannelRouter;
class NativeClipboardBridge;
class PasteClipboardEntry;
class ToastService;

// What the clipboard panel does with one entry, and with itself, through the host. Failures the
// user can act on are shown as toasts; the others are logged.
class ClipboardEntryActions : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kAccessibilityNeeded =
        "Accessibility permission needed. Enable it in System Settings → Privacy & Security → "
        "Accessibility.";
    static constexpr const char* kAccessibilityRevoked =
        "Accessibility permission was revoked. Re-enable it in System Settings.";
    static constexpr const char* kPasteFailed = "Paste failed. Please try again.";

    ClipboardEntryActions(std::shared_ptr<NativeClipboardBridge> bridge,
                          std::shared_ptr<PasteClipboardEntry> paste,
                          std::shared_ptr<DeleteClipboardEntry> remove, MenuChannelRouter& router,
                          std::shared_ptr<ToastService> toasts);

    // Asks for Accessibility first when it is missing. True once the entry was pasted or at least
    // copied: the panel then goes.
    QFuture<bool> paste(const ClipboardEntry& entry, bool plainText);
    QFuture<void> remove(const ClipboardEntry& entry);
    // An image or a file.
    QFuture<void> quickLook(const ClipboardEntry& entry);
    QFuture<void> showInFinder(const ClipboardEntry& entry);
    // Web and file-transfer links only.
    QFuture<void> openUrl(const ClipboardEntry& entry);

    QFuture<void> hidePanel();
    void startWindowDrag();

private:
    QFuture<bool> pasteTrusted(const ClipboardEntry& entry, bool plainText);

    std::shared_ptr<NativeClipboardBridge> bridge_;
    std::shared_ptr<PasteClipboardEntry> paste_;
    std::shared_ptr<DeleteClipboardEntry> remove_;
    MenuChannelRouter& router_;
    std::shared_ptr<ToastService> toasts_;
};

} // namespace zorvik
