#include "app/features/clipboard_history/data/MenuChannelClipboardBridge.h"

#include "app/core/channels/MenuChannelRouter.h"
#include "channel/ChannelArguments.h"
#include "channel/ClipboardCaptureKeys.h"
#include "channel/MenuMethods.h"
#include "channel/PasteboardWrite.h"

#include <QPointer>

namespace zorvik {

ClipboardEvents& MenuChannelClipboardBridge::changes() {
    if (!handlerInstalled_) {
        handlerInstalled_ = true;
        installCaptureHandler();
    }
    return events_;
}

void MenuChannelClipboardBridge::installCaptureHandler() {
    QPointer<ClipboardEvents> events(&events_);
    router_.addHandler(MenuMethods::kClipboardEntryCaptured, [events](const MethodCall& call) {
        const std::optional<QVariantMap> arguments = ChannelArguments::mapValue(call.arguments);
        if (!arguments)
            return QtFuture::makeReadyFuture();
        const RawClipboardEvent event = RawClipboardEvent::fromMap(*arguments);
        if (events)
            emit events->captured(event);
        return QtFuture::makeReadyFuture();
    });
}

QFuture<void> MenuChannelClipboardBridge::send(const char* method, const QVariant& arguments) {
    return router_.invoke(method, arguments).then([](const QVariant&) {});
}

QFuture<void> MenuChannelClipboardBridge::setPasteboard(const ClipboardEntry& entry,
                                                        bool plainText) {
    return send(MenuMethods::kClipboardSetPasteboard,
                PasteboardWrite{clipboardEntryKindName(entry.kind), entry.text, entry.filePath,
                                entry.imageBlobPath, plainText}
                    .toMap());
}

QFuture<PasteOutcome> MenuChannelClipboardBridge::pasteIntoPreviousApp(bool plainText) {
    return router_
        .invoke(MenuMethods::kClipboardPaste,
                QVariantMap{{ClipboardCaptureKeys::kPlainText, plainText}})
        .then([](const QVariant& answer) { return pasteOutcomeFromAnswer(answer); });
}

QFuture<bool> MenuChannelClipboardBridge::isAccessibilityTrusted() {
    return router_.invoke(MenuMethods::kClipboardCheckAccessibility)
        .then([](const QVariant& answer) {
            return ChannelArguments::booleanValue(answer).value_or(false);
        });
}

QFuture<void> MenuChannelClipboardBridge::requestAccessibility() {
    return send(MenuMethods::kClipboardRequestAccessibility);
}

QFuture<void> MenuChannelClipboardBridge::quickLook(const QString& path) {
    return send(MenuMethods::kClipboardQuickLook, path);
}

QFuture<void> MenuChannelClipboardBridge::showInFinder(const QString& path) {
    return send(MenuMethods::kClipboardShowInFinder, path);
}

QFuture<void> MenuChannelClipboardBridge::openUrl(const QString& url) {
    return send(MenuMethods::kClipboardOpenUrl, url);
}

} // namespace zorvik
