#pragma once

#include "app/features/clipboard_history/domain/ClipboardSubAction.h"
#include "app/features/clipboard_history/domain/RawClipboardEvent.h"
#include "app/features/clipboard_history/presentation/ClipboardEmptyStateText.h"
#include "app/features/clipboard_history/presentation/ClipboardEntryActions.h"
#include "app/features/clipboard_history/presentation/ClipboardEntryListModel.h"
#include "app/features/clipboard_history/presentation/ClipboardKeyModel.h"
#include "app/features/clipboard_history/presentation/ClipboardListState.h"
#include "ground/async/Clock.h"

#include <QFuture>
#include <QObject>
#include <QQmlEngine>

#include <memory>

namespace zorvik {

class CaptureClipboardEntry;
class DeleteClipboardEntry;
class FilterClipboardEntries;
class ListClipboardEntries;
class MenuChannelRouter;
class NativeClipboardBridge;
class PasteClipboardEntry;
class ToastService;

// Drives the clipboard panel: stores every capture and lists the history into its list state,
// turns the panel's keys and taps into commands, and runs the actions on the selected entry. The
// panel's screen reaches the controller of its own engine as the singleton
// ClipboardHistoryController, binds to its properties and reacts to its requests (focus, scroll,
// report the card frames).
class ClipboardHistoryController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(zorvik::ClipboardEntryListModel* filteredEntries READ filteredEntries CONSTANT)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    // The empty state's texts, for an empty history or a search without results.
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY searchQueryChanged)
    Q_PROPERTY(QString emptyHint READ emptyHint NOTIFY searchQueryChanged)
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

    ClipboardHistoryController(std::shared_ptr<NativeClipboardBridge> bridge, UseCases useCases,
                               MenuChannelRouter& router, std::shared_ptr<ToastService> toasts,
                               Clock& clock = Clock::system());
    ~ClipboardHistoryController() override;

    static ClipboardHistoryController* create(QQmlEngine* qml, QJSEngine*);

    void onInit();
    void onClose();
    QFuture<void> onPanelShown();

    ClipboardListState& list() { return list_; }
    const ClipboardListState& list() const { return list_; }
    ClipboardEntryListModel* filteredEntries() { return list_.filteredEntries(); }
    const QString& searchQuery() const { return list_.searchQuery(); }
    void setSearchQuery(const QString& query) { list_.setSearchQuery(query); }
    QString emptyTitle() const { return ClipboardEmptyStateText::title(searchQuery()); }
    QString emptyHint() const { return ClipboardEmptyStateText::hint(searchQuery()); }
    int selectedIndex() const { return list_.selectedIndex(); }
    void select(int index) { list_.select(index); }
    int subMenuEntryRow() const { return list_.subMenuEntryIndex().value_or(-1); }
    int subMenuIndex() const { return list_.subMenuIndex(); }

    // The action on the selected entry; Delete closes the sub-menu once the entry is gone.
    QFuture<void> activateSubAction(ClipboardSubAction action);
    QFuture<void> closePanel();

    // What the screen calls: a tap on a card, a tap on a sub-menu row (its action's number),
    // the close button, a press on the header.
    Q_INVOKABLE void tapEntry(int index);
    Q_INVOKABLE void tapSubAction(int action);
    Q_INVOKABLE void close() { closePanel(); }
    Q_INVOKABLE void startWindowDrag() { actions_.startWindowDrag(); }
    // The screen keeps this up to date as the list scrolls.
    Q_INVOKABLE void setFirstFullyVisibleIndex(int index) {
        list_.setFirstFullyVisibleIndex(index);
    }
    // A key event of the panel in Qt's terms; true when the keyboard model took it.
    Q_INVOKABLE bool handleQtKey(int key, int modifiers, bool isAutoRepeat,
                                 bool searchFieldFocused);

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
    ClipboardKeyModel::Situation situation() const;
    void run(ClipboardKeyModel::Command command);
    QFuture<void> activateSelectedSubAction();
    QFuture<void> pasteSelected(bool plainText);
    QFuture<void> deleteSelected();

    UseCases useCases_;
    MenuChannelRouter& router_;
    std::shared_ptr<NativeClipboardBridge> bridge_;
    ClipboardListState list_;
    ClipboardEntryActions actions_;
    QMetaObject::Connection subscription_;
    QFuture<void> captureChain_;
};

} // namespace zorvik
