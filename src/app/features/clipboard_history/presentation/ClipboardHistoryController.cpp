/*
 * Links clipboard captures, the menu channel's panel-shown call, and the panel's keys and taps to
 * the list state and the entry actions. Each capture is stored through the capture use case and
 * followed by a fresh listing, and the resulting future is kept in captureChain_. Showing the
 * panel clears the search and re-lists before panelShown fires. A key is turned into commands by
 * ClipboardKeyModel from a Situation snapshot of the list state. Each command becomes a list-state
 * call, a request signal to the screen, or an action on the selected entry. onInit wires the
 * capture signal and the router handler, and onClose, which the destructor also runs, removes
 * both.
 */
#include "app/features/clipboard_history/presentation/ClipboardHistoryController.h"

#include "app/core/channels/MenuChannelRouter.h"
#include "app/core/engine/EngineSingleton.h"
#include "app/features/clipboard_history/domain/CaptureClipboardEntry.h"
#include "app/features/clipboard_history/domain/ClipboardEvents.h"
#include "app/features/clipboard_history/domain/ListClipboardEntries.h"
#include "app/features/clipboard_history/domain/NativeClipboardBridge.h"
#include "channel/MenuMethods.h"
#include "ground/logging/LogCategories.h"

namespace zorvik {
namespace {

// A ready future for paths with nothing to wait on, so every action can return a QFuture.
QFuture<void> done() {
    return QtFuture::makeReadyFuture();
}

} // namespace

// Members are built in declaration order: useCases_ comes before list_ reads useCases_.filter, and
// bridge_ copies bridge before actions_ moves it away.
ClipboardHistoryController::ClipboardHistoryController(
    std::shared_ptr<NativeClipboardBridge> bridge, UseCases useCases, MenuChannelRouter& router,
    std::shared_ptr<ToastService> toasts, Clock& clock)
    : useCases_(std::move(useCases)), router_(router), bridge_(bridge),
      list_(useCases_.filter, clock),
      actions_(std::move(bridge), useCases_.paste, useCases_.remove, router, std::move(toasts)),
      captureChain_(done()) {
    using S = ClipboardListState;
    using C = ClipboardHistoryController;
    // Re-emits the list state's changes under the controller's own signals, which its QML
    // properties name as NOTIFY.
    connect(&list_, &S::searchQueryChanged, this, &C::searchQueryChanged);
    connect(&list_, &S::selectedIndexChanged, this, &C::selectedIndexChanged);
    connect(&list_, &S::subMenuEntryIndexChanged, this, &C::subMenuEntryIndexChanged);
    connect(&list_, &S::subMenuIndexChanged, this, &C::subMenuIndexChanged);
}

// QML's factory for the singleton: it hands out the instance engineSingleton resolves for this
// engine.
ClipboardHistoryController* ClipboardHistoryController::create(QQmlEngine* qml, QJSEngine*) {
    return engineSingleton<ClipboardHistoryController>(qml);
}

// Removes the router handler and the capture connection so neither reaches a destroyed controller.
ClipboardHistoryController::~ClipboardHistoryController() {
    onClose();
}

void ClipboardHistoryController::onInit() {
    // Kept so that onClose can disconnect exactly this connection.
    subscription_ = connect(&bridge_->changes(), &ClipboardEvents::captured, this,
                            &ClipboardHistoryController::storeCapture);
    // If the controller is gone when the router calls the handler, the QPointer is null and the
    // handler answers with a ready future.
    QPointer<ClipboardHistoryController> self(this);
    router_.addHandler(MenuMethods::kClipboardPanelShown,
                       [self](const MethodCall&) { return self ? self->onPanelShown() : done(); });
}

void ClipboardHistoryController::onClose() {
    disconnect(subscription_);
    router_.removeHandler(MenuMethods::kClipboardPanelShown);
}

void ClipboardHistoryController::storeCapture(const RawClipboardEvent& event) {
    // Each store is followed by a re-listing; unwrap flattens the nested future. The first
    // onFailed logs std::exception failures, and the second catches any other thrown type. The
    // error is swallowed and only logged, so the chain still completes.
    captureChain_ =
        useCases_.capture->call(event)
            .then(this, [this] { return refreshEntries(); })
            .unwrap()
            .onFailed(this,
                      [](const std::exception& e) {
                          qCWarning(lcClipboard).noquote()
                              << "[Clipboard] capture not stored:" << e.what();
                      })
            .onFailed(this, [] { qCWarning(lcClipboard) << "[Clipboard] capture not stored"; });
}

QFuture<void> ClipboardHistoryController::onPanelShown() {
    // The call alone does all of this, even when the query is already empty.
    list_.setSearchQuery(QString()); // which closes the sub-menu and selects the first card
    // panelShown fires only after the new listing is in the model, so the screen resets onto
    // current cards.
    return refreshEntries().then(this, [this] { emit panelShown(); });
}

QFuture<void> ClipboardHistoryController::refreshEntries() {
    // Hands over the whole history; the list state re-filters it against the current query.
    return useCases_.list->call().then(
        this, [this](const QList<ClipboardEntry>& entries) { list_.setEntries(entries); });
}

void ClipboardHistoryController::tapEntry(int index) {
    // Taps beyond the filtered list are ignored.
    if (index < 0 || index >= list_.filtered().size())
        return;
    list_.select(index);
    // Any sub-menu belonged to the previous card, so it closes once the tapped card is selected.
    list_.closeSubMenu();
    emit focusListRequested();
    emit cardFramesReportRequested();
}

void ClipboardHistoryController::tapSubAction(int action) {
    // Accepts only ints from paste through delete_ in the enum's order; anything else is dropped
    // before the cast.
    if (action < int(ClipboardSubAction::paste) || action > int(ClipboardSubAction::delete_))
        return;
    activateSubAction(ClipboardSubAction(action));
}

QFuture<void> ClipboardHistoryController::activateSelectedSubAction() {
    const auto entry = list_.selectedEntry();
    if (!entry)
        return done();
    // The sub-menu was opened on one entry and the selection has since moved to another.
    if (list_.isSubMenuOnAnotherEntry()) {
        list_.closeSubMenu(); // never run one entry's action on another
        return done();
    }
    const QList<ClipboardSubAction> actions = clipboardSubActionsFor(entry->kind);
    // The sub-menu's row indexes the action list for the selected entry's kind.
    const int row = list_.subMenuIndex();
    if (row < 0 || row >= actions.size())
        return done();
    return activateSubAction(actions[row]);
}

QFuture<void> ClipboardHistoryController::activateSubAction(ClipboardSubAction action) {
    const auto entry = list_.selectedEntry();
    if (!entry)
        return done();
    switch (action) {
    case ClipboardSubAction::paste:
        return pasteSelected(false);
    case ClipboardSubAction::pastePlain:
        return pasteSelected(true);
    case ClipboardSubAction::openUrl:
        return actions_.openUrl(*entry);
    case ClipboardSubAction::showInFinder:
        return actions_.showInFinder(*entry);
    case ClipboardSubAction::quickLook:
        return actions_.quickLook(*entry);
    case ClipboardSubAction::delete_:
        // The sub-menu closes only after the deletion and the re-listing have finished.
        return deleteSelected().then(this, [this] { list_.closeSubMenu(); });
    }
    return done();
}

QFuture<void> ClipboardHistoryController::pasteSelected(bool plainText) {
    const auto entry = list_.selectedEntry();
    if (!entry)
        return done();
    // The panel hides only when the paste reports success.
    return actions_.paste(*entry, plainText)
        .then(this, [this](bool pasted) { return pasted ? closePanel() : done(); })
        .unwrap();
}

QFuture<void> ClipboardHistoryController::deleteSelected() {
    const auto entry = list_.selectedEntry();
    // An entry without an id was never stored, so there is nothing to delete.
    if (!entry || !entry->id)
        return done();
    // Removes the entry, re-lists, then clamps the selection to the shorter list: with 5 rows and
    // row 4 selected, deleting it leaves 4 rows and selects row 3.
    return actions_.remove(*entry)
        .then(this, [this] { return refreshEntries(); })
        .unwrap()
        .then(this, [this] { list_.keepSelectionInRange(); });
}

QFuture<void> ClipboardHistoryController::closePanel() {
    list_.closeSubMenu();
    return actions_.hidePanel();
}

bool ClipboardHistoryController::handleQtKey(int key, int modifiers, bool isAutoRepeat,
                                             bool searchFieldFocused) {
    // Only Ctrl counts as the model's command flag; other modifiers are ignored.
    return handleKey(ClipboardKeyEvent{clipboardKeyFromQt(key),
                                       (modifiers & Qt::ControlModifier) != 0, isAutoRepeat,
                                       searchFieldFocused});
}

ClipboardKeyModel::Situation ClipboardHistoryController::situation() const {
    // Fields in Situation's order: sub-menu open, at first option, at last option, query empty, at
    // first card.
    return {list_.isSubMenuOpen(), list_.isSubMenuAtFirstOption(), list_.isSubMenuAtLastOption(),
            list_.searchQuery().isEmpty(), list_.selectedIndex() == 0};
}

bool ClipboardHistoryController::handleKey(const ClipboardKeyEvent& event) {
    const std::optional<QList<ClipboardKeyModel::Command>> commands =
        ClipboardKeyModel::commandsFor(event, situation());
    // No commands means the key is not taken and goes on to the field; an empty list still counts
    // as taken.
    if (!commands)
        return false;
    for (ClipboardKeyModel::Command command : *commands)
        run(command);
    return true;
}

// Futures returned by the actions are not awaited; the commands for one key run one after another
// without waiting.
void ClipboardHistoryController::run(ClipboardKeyModel::Command command) {
    using C = ClipboardKeyModel::Command;
    switch (command) {
    case C::closeSubMenu:
        return list_.closeSubMenu();
    case C::openSubMenu:
        return list_.openSubMenu();
    case C::subMenuNext:
        return list_.subMenuNext();
    case C::subMenuPrevious:
        return list_.subMenuPrevious();
    case C::runSubMenuAction:
        activateSelectedSubAction();
        return;
    case C::selectNext:
        return list_.selectNext();
    case C::selectPrevious:
        return list_.selectPrevious();
    case C::selectFirstVisible:
        return list_.selectFirstVisible();
    case C::focusList:
        emit focusListRequested();
        return;
    case C::focusSearch:
        emit focusSearchFieldRequested();
        return;
    case C::clearSearch:
        emit clearSearchFieldRequested();
        // Clearing the query also closes the sub-menu and selects the first card.
        return list_.setSearchQuery(QString());
    case C::scrollToStart:
        emit scrollToSelectionRequested(false);
        return;
    case C::scrollToEnd:
        emit scrollToSelectionRequested(true);
        return;
    case C::reportCardFrames:
        emit cardFramesReportRequested();
        return;
    case C::closePanel:
        closePanel();
        return;
    case C::paste:
        pasteSelected(false);
        return;
    case C::pastePlain:
        pasteSelected(true);
        return;
    case C::openUrl:
        activateSubAction(ClipboardSubAction::openUrl);
        return;
    case C::showInFinder:
        activateSubAction(ClipboardSubAction::showInFinder);
        return;
    case C::quickLook:
        activateSubAction(ClipboardSubAction::quickLook);
        return;
    case C::remove:
        deleteSelected();
        return;
    }
}

} // namespace zorvik
