#pragma once

#include "app/features/clipboard_history/domain/ClipboardSubAction.h"
#include "app/features/clipboard_history/domain/RawClipboardEvent.h"
#include "app/features/clipboard_history/presentation/ClipboardEntryListModel.h"
#include "app/features/clipboard_history/presentation/ClipboardKey.h"
#include "channel/ClipboardEntry.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <functional>
#include <memory>
#include <optional>

namespace zorvik {

class CaptureClipboardEntry;
class DeleteClipboardEntry;
class FilterClipboardEntries;
class ListClipboardEntries;
class MenuChannelRouter;
class NativeClipboardBridge;
class PasteClipboardEntry;
class ToastService;

// Drives the clipboard panel: stores every capture, keeps the entries, the query, the selection
// and the open sub-menu, and runs the actions on the selected entry. The panel's screen reaches
// the controller of its own engine as the singleton ClipboardHistoryController, binds to its
// properties and reacts to its requests (focus, scroll, report the card frames).
class ClipboardHistoryController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ClipboardEntryListModel* filteredEntries READ filteredEntries CONSTANT)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE select NOTIFY selectedIndexChanged)
    // -1 while no sub-menu is open.
    Q_PROPERTY(int subMenuEntryIndex READ subMenuEntryRow NOTIFY subMenuEntryIndexChanged)
    Q_PROPERTY(int subMenuIndex READ subMenuIndex NOTIFY subMenuIndexChanged)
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
                               MenuChannelRouter& router, std::shared_ptr<ToastService> toasts,
                               ClipboardEntryListModel::Clock now = {});
    ~ClipboardHistoryController() override;

    static ClipboardHistoryController* create(QQmlEngine* qml, QJSEngine*);

    void onInit();
    void onClose();
    QFuture<void> onPanelShown();

    const QList<ClipboardEntry>& entries() const { return entries_; }
    QList<ClipboardEntry> filtered() const;
    ClipboardEntryListModel* filteredEntries() { return &filteredModel_; }
    const QString& searchQuery() const { return searchQuery_; }
    int selectedIndex() const { return selectedIndex_; }
    std::optional<int> subMenuEntryIndex() const { return subMenuEntryIndex_; }
    int subMenuEntryRow() const { return subMenuEntryIndex_.value_or(-1); }
    int subMenuIndex() const { return subMenuIndex_; }
    bool isSubMenuOpen() const { return subMenuEntryIndex_.has_value(); }
    bool isSubMenuAtFirstOption() const { return subMenuIndex_ < 1; }
    bool isSubMenuAtLastOption() const;
    std::optional<ClipboardEntry> selectedEntry() const;

    void setSearchQuery(const QString& query);
    void selectNext();
    void selectPrevious();
    Q_INVOKABLE void openSubMenu();
    Q_INVOKABLE void closeSubMenu();
    void subMenuNext();
    void subMenuPrevious();
    QFuture<void> activateSelectedSubAction();
    QFuture<void> activateSubAction(ClipboardSubAction action);
    QFuture<void> pasteSelected(bool plainText = false);
    QFuture<void> deleteSelected();
    QFuture<void> closePanel();

    // What the screen calls: a tap on a card, a tap on a sub-menu row (its action's number),
    // the close button, a press on the header.
    Q_INVOKABLE void tapEntry(int index);
    Q_INVOKABLE void tapSubAction(int action);
    Q_INVOKABLE void close() { closePanel(); }
    Q_INVOKABLE void startWindowDrag();
    // The screen keeps this up to date as the list scrolls.
    Q_INVOKABLE void setFirstFullyVisibleIndex(int index) { firstFullyVisibleIndex_ = index; }
    // A key event of the panel in Qt's terms; true when the keyboard model took it.
    Q_INVOKABLE bool handleQtKey(int key, int modifiers, bool isAutoRepeat,
                                 bool searchFieldFocused);
    QFuture<void> quickLookSelected();
    QFuture<void> showInFinderSelected();
    QFuture<void> openUrlSelected();

    // The keyboard model; true when the key was handled.
    bool handleKey(const ClipboardKeyEvent& event);

    // Resolves once every capture received so far has been stored and listed (the database
    // stores them in arrival order).
    QFuture<void> capturesSettled() const { return captureChain_; }

signals:
    void searchQueryChanged();
    void selectedIndexChanged();
    void subMenuEntryIndexChanged();
    void subMenuIndexChanged();

    // Requests to the screen.
    void focusListRequested();
    void focusSearchFieldRequested();
    void clearSearchFieldRequested();
    // Keep the selection visible at the bottom (atEnd) or the top edge.
    void scrollToSelectionRequested(bool atEnd);
    void cardFramesReportRequested();
    // At the end of every panel show: empty the field, focus the list, back to the top.
    void panelShown();

private:
    QFuture<void> refreshEntries();
    void storeCapture(const RawClipboardEvent& event);
    void keepSubMenuOnItsEntry();
    bool handleArrowOrEscape(const ClipboardKeyEvent& event);
    bool handleListKey(const ClipboardKeyEvent& event);
    void select(int index);
    void setSubMenu(std::optional<int> entryIndex, std::optional<qint64> entryId, int row);
    void refilter();
    void focusList();
    void scroll(bool atEnd);
    void report();

    std::shared_ptr<NativeClipboardBridge> bridge_;
    UseCases useCases_;
    MenuChannelRouter& router_;
    std::shared_ptr<ToastService> toasts_;
    ClipboardEntryListModel filteredModel_;
    int firstFullyVisibleIndex_ = 0;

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
