#pragma once

#include "app/features/clipboard_history/domain/ClipboardEntry.h"
#include "app/features/clipboard_history/domain/ClipboardSubAction.h"
#include "app/features/clipboard_history/domain/RawClipboardEvent.h"
#include "app/features/clipboard_history/presentation/ClipboardKey.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace zorvik {

class CaptureClipboardEntry;
class ClipboardPanelView;
class DeleteClipboardEntry;
class FilterClipboardEntries;
class ListClipboardEntries;
class MenuChannelRouter;
class NativeClipboardBridge;
class PasteClipboardEntry;
class ToastService;

// Drives the clipboard panel: stores every capture, keeps the entries, the query, the selection
// and the open sub-menu, and runs the actions on the selected entry.
class ClipboardHistoryController : public QObject {
    Q_OBJECT
public:
    struct UseCases {
        std::shared_ptr<CaptureClipboardEntry> capture;
        std::shared_ptr<ListClipboardEntries> list;
        std::shared_ptr<FilterClipboardEntries> filter;
        std::shared_ptr<DeleteClipboardEntry> remove;
        std::shared_ptr<PasteClipboardEntry> paste;
    };

    static constexpr const char* kAccessibilityNeeded =
        "Accessibility permission needed. Enable it in System Settings → Privacy & Security → "
        "Accessibility.";
    static constexpr const char* kAccessibilityRevoked =
        "Accessibility permission was revoked. Re-enable it in System Settings.";
    static constexpr const char* kPasteFailed = "Paste failed. Please try again.";

    ClipboardHistoryController(std::shared_ptr<NativeClipboardBridge> bridge, UseCases useCases,
                               MenuChannelRouter& router, std::shared_ptr<ToastService> toasts);
    ~ClipboardHistoryController() override;

    void onInit();
    void onClose();
    QFuture<void> onPanelShown();

    const QList<ClipboardEntry>& entries() const { return entries_; }
    QList<ClipboardEntry> filtered() const;
    const QString& searchQuery() const { return searchQuery_; }
    int selectedIndex() const { return selectedIndex_; }
    std::optional<int> subMenuEntryIndex() const { return subMenuEntryIndex_; }
    int subMenuIndex() const { return subMenuIndex_; }
    bool isSubMenuOpen() const { return subMenuEntryIndex_.has_value(); }
    bool isSubMenuAtFirstOption() const { return subMenuIndex_ < 1; }
    bool isSubMenuAtLastOption() const;
    std::optional<ClipboardEntry> selectedEntry() const;

    void setSearchQuery(const QString& query);
    void selectNext();
    void selectPrevious();
    void openSubMenu();
    void closeSubMenu();
    void subMenuNext();
    void subMenuPrevious();
    QFuture<void> activateSelectedSubAction();
    QFuture<void> activateSubAction(ClipboardSubAction action);
    QFuture<void> pasteSelected(bool plainText = false);
    QFuture<void> deleteSelected();
    QFuture<void> closePanel();
    QFuture<void> quickLookSelected();
    QFuture<void> showInFinderSelected();
    QFuture<void> openUrlSelected();

    // The keyboard model; true when the key was handled.
    bool handleKey(const ClipboardKeyEvent& event);
    void setView(ClipboardPanelView* view) { view_ = view; }
    // Runs at the end of every panel show while the screen exists.
    std::function<void()> panelShownHook;

    // Resolves once every capture received so far has been stored and listed (the database
    // stores them in arrival order).
    QFuture<void> capturesSettled() const { return captureChain_; }

signals:
    void stateChanged();

private:
    QFuture<void> refreshEntries();
    void storeCapture(const RawClipboardEvent& event);
    void keepSubMenuOnItsEntry();
    bool handleArrowOrEscape(const ClipboardKeyEvent& event);
    bool handleListKey(const ClipboardKeyEvent& event);
    void focusList();
    void scroll(bool atEnd);
    void report();

    std::shared_ptr<NativeClipboardBridge> bridge_;
    UseCases useCases_;
    MenuChannelRouter& router_;
    std::shared_ptr<ToastService> toasts_;
    ClipboardPanelView* view_ = nullptr;

    QList<ClipboardEntry> entries_;
    QString searchQuery_;
    int selectedIndex_ = 0;
    std::optional<int> subMenuEntryIndex_;
    std::optional<qint64> subMenuEntryId_; // the entry the open sub-menu belongs to
    int subMenuIndex_ = 0;

    QMetaObject::Connection subscription_;
    QFuture<void> captureChain_;
};

} // namespace zorvik
