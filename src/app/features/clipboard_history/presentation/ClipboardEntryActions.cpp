/*
 * Carries out the panel's actions through the bridge, the paste and delete use cases and the menu
 * channel router. paste() checks Accessibility first, and every path ends in a bool telling the
 * panel whether to close. Quick Look, Finder and link actions complete at once with a ready future
 * when the entry lacks a fitting kind or value. Panel calls on the router log or swallow their
 * failures.
 */
#include "app/features/clipboard_history/presentation/ClipboardEntryActions.h"

#include "app/common/ToastService.h"
#include "app/core/channels/MenuChannelRouter.h"
#include "app/features/clipboard_history/domain/DeleteClipboardEntry.h"
#include "app/features/clipboard_history/domain/NativeClipboardBridge.h"
#include "app/features/clipboard_history/domain/PasteClipboardEntry.h"
#include "channel/MenuMethods.h"
#include "ground/logging/LogCategories.h"

#include <QUrl>

namespace zorvik {
namespace {

// Ready futures for cases that ask nothing of the host: done() for void actions, stays() for a
// paste that leaves the panel open.
QFuture<void> done() {
    return QtFuture::makeReadyFuture();
}

QFuture<bool> stays() {
    return QtFuture::makeReadyFuture(false);
}

// Only web and file-transfer links are handed to the desktop from the history.
bool isOpenableLink(const QString& text) {
    // Text without a scheme gives an empty scheme and is refused, as are mailto and file links.
    const QString scheme = QUrl(text).scheme().toLower();
    return scheme == "http" || scheme == "https" || scheme == "ftp";
}

} // namespace

ClipboardEntryActions::ClipboardEntryActions(std::shared_ptr<NativeClipboardBridge> bridge,
                                             std::shared_ptr<PasteClipboardEntry> paste,
                                             std::shared_ptr<DeleteClipboardEntry> remove,
                                             MenuChannelRouter& router,
                                             std::shared_ptr<ToastService> toasts)
    : bridge_(std::move(bridge)), paste_(std::move(paste)), remove_(std::move(remove)),
      router_(router), toasts_(std::move(toasts)) {}

QFuture<bool> ClipboardEntryActions::paste(const ClipboardEntry& entry, bool plainText) {
    return bridge_->isAccessibilityTrusted()
        .then(this,
              [this, entry, plainText](bool trusted) {
                  // Without trust the warning is shown and the permission requested, and the
                  // result is false so the panel stays.
                  if (trusted)
                      return pasteTrusted(entry, plainText);
                  toasts_->showWarning(kAccessibilityNeeded);
                  return bridge_->requestAccessibility().then([] { return false; });
              })
        .unwrap();
}

QFuture<bool> ClipboardEntryActions::pasteTrusted(const ClipboardEntry& entry, bool plainText) {
    return paste_->call(entry, plainText)
        .then(this,
              [this](PasteOutcome outcome) {
                  switch (outcome) {
                  // copiedOnly counts as success because the entry did reach the pasteboard; the
                  // panel closes.
                  case PasteOutcome::pasted:
                  case PasteOutcome::copiedOnly:
                      return QtFuture::makeReadyFuture(true);
                  // The host reports no trust although the check passed, so the user is warned and
                  // asked again, and the panel stays.
                  case PasteOutcome::notTrusted:
                      toasts_->showWarning(kAccessibilityRevoked);
                      return bridge_->requestAccessibility().then([] { return false; });
                  case PasteOutcome::failed:
                      // failed leaves the switch and shares the error toast below with any
                      // unlisted value.
                      break;
                  }
                  toasts_->showError(kPasteFailed);
                  return stays();
              })
        .unwrap()
        .onFailed(this, [this] {
            // The host could not put the entry on the pasteboard, or the channel is gone.
            toasts_->showError(kPasteFailed);
            return false;
        });
}

QFuture<void> ClipboardEntryActions::remove(const ClipboardEntry& entry) {
    // An entry without an id has nothing to delete by, so the call completes at once.
    return entry.id ? remove_->call(*entry.id) : done();
}

QFuture<void> ClipboardEntryActions::quickLook(const ClipboardEntry& entry) {
    std::optional<QString> path;
    // Images preview their stored blob and files their path; text and urls leave the path empty.
    if (entry.kind == ClipboardEntryKind::image)
        path = entry.imageBlobPath;
    else if (entry.kind == ClipboardEntryKind::file)
        path = entry.filePath;
    return path ? bridge_->quickLook(*path) : done();
}

QFuture<void> ClipboardEntryActions::showInFinder(const ClipboardEntry& entry) {
    if (entry.kind != ClipboardEntryKind::file || !entry.filePath)
        return done();
    return bridge_->showInFinder(*entry.filePath);
}

QFuture<void> ClipboardEntryActions::openUrl(const ClipboardEntry& entry) {
    if (entry.kind != ClipboardEntryKind::url || !entry.text || !isOpenableLink(*entry.text))
        return done();
    return bridge_->openUrl(*entry.text);
}

QFuture<void> ClipboardEntryActions::hidePanel() {
    // The router's answer is discarded to give a void future; a failure is only logged.
    return router_.invoke(MenuMethods::kClipboardHidePanel)
        .then([](const QVariant&) {})
        .onFailed([](const std::exception& e) {
            qCWarning(lcClipboard).noquote() << "[Clipboard] hiding the panel failed:" << e.what();
        });
}

void ClipboardEntryActions::startWindowDrag() {
    // The future is dropped: nothing waits for the drag to start.
    router_.invoke(MenuMethods::kClipboardStartWindowDrag)
        .then([](const QVariant&) {})
        .onFailed([] {}); // a drag that could not start is no error of the user's
}

} // namespace zorvik
