#include "app/features/clipboard_history/presentation/ClipboardHistoryController.h"

#include "app/common/ToastService.h"
#include "app/core/channels/MenuChannelRouter.h"
#include "app/core/engine/EngineSingleton.h"
#include "app/features/clipboard_history/domain/CaptureClipboardEntry.h"
#include "app/features/clipboard_history/domain/ClipboardEvents.h"
#include "app/features/clipboard_history/domain/DeleteClipboardEntry.h"
#include "app/features/clipboard_history/domain/FilterClipboardEntries.h"
#include "app/features/clipboard_history/domain/ListClipboardEntries.h"
#include "app/features/clipboard_history/domain/NativeClipboardBridge.h"
#include "app/features/clipboard_history/domain/PasteClipboardEntry.h"
#include "channel/MenuMethods.h"

#include <QLoggingCategory>
#include <QUrl>

#include <algorithm>

namespace zorvik {
namespace {

Q_LOGGING_CATEGORY(lcClipboard, "zorvik.clipboard")

QFuture<void> done() {
    return QtFuture::makeReadyFuture();
}

// Only web and file-transfer links are handed to the desktop from the history.
bool isOpenableLink(const QString& text) {
    const QString scheme = QUrl(text).scheme().toLower();
    return scheme == "http" || scheme == "https" || scheme == "ftp";
}

} // namespace

ClipboardHistoryController::ClipboardHistoryController(
    std::shared_ptr<NativeClipboardBridge> bridge, UseCases useCases, MenuChannelRouter& router,
    std::shared_ptr<ToastService> toasts, ClipboardEntryListModel::Clock now)
    : bridge_(std::move(bridge)), useCases_(std::move(useCases)), router_(router),
      toasts_(std::move(toasts)), filteredModel_(std::move(now)), captureChain_(done()) {}

ClipboardHistoryController* ClipboardHistoryController::create(QQmlEngine* qml, QJSEngine*) {
    return engineSingleton<ClipboardHistoryController>(qml);
}

ClipboardHistoryController::~ClipboardHistoryController() {
    onClose();
}

void ClipboardHistoryController::onInit() {
    subscription_ = connect(&bridge_->changes(), &ClipboardEvents::captured, this,
                            &ClipboardHistoryController::storeCapture);
    QPointer<ClipboardHistoryController> self(this);
    router_.addHandler(MenuMethods::kClipboardPanelShown,
                       [self](const MethodCall&) { return self ? self->onPanelShown() : done(); });
}

void ClipboardHistoryController::onClose() {
    disconnect(subscription_);
    router_.removeHandler(MenuMethods::kClipboardPanelShown);
}

void ClipboardHistoryController::storeCapture(const RawClipboardEvent& event) {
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
    if (!searchQuery_.isEmpty()) {
        searchQuery_.clear();
        emit searchQueryChanged();
    }
    select(0);
    closeSubMenu();
    return refreshEntries().then(this, [this] { emit panelShown(); });
}

QFuture<void> ClipboardHistoryController::refreshEntries() {
    return useCases_.list->call().then(this, [this](const QList<ClipboardEntry>& entries) {
        entries_ = entries;
        refilter();
        keepSubMenuOnItsEntry();
    });
}

void ClipboardHistoryController::refilter() {
    filteredModel_.setEntries(useCases_.filter->call(entries_, searchQuery_));
}

void ClipboardHistoryController::select(int index) {
    if (index == selectedIndex_)
        return;
    selectedIndex_ = index;
    emit selectedIndexChanged();
}

void ClipboardHistoryController::setSubMenu(std::optional<int> entryIndex,
                                            std::optional<qint64> entryId, int row) {
    const bool entryChanged = entryIndex != subMenuEntryIndex_;
    const bool rowChanged = row != subMenuIndex_;
    subMenuEntryIndex_ = entryIndex;
    subMenuEntryId_ = entryId;
    subMenuIndex_ = row;
    if (entryChanged)
        emit subMenuEntryIndexChanged();
    if (rowChanged)
        emit subMenuIndexChanged();
}

void ClipboardHistoryController::keepSubMenuOnItsEntry() {
    if (!subMenuEntryIndex_)
        return;
    const QList<ClipboardEntry> list = filtered();
    const int index = *subMenuEntryIndex_;
    if (index >= list.size() || list[index].id != subMenuEntryId_)
        closeSubMenu();
}

QList<ClipboardEntry> ClipboardHistoryController::filtered() const {
    return filteredModel_.entries();
}

std::optional<ClipboardEntry> ClipboardHistoryController::selectedEntry() const {
    const QList<ClipboardEntry> list = filtered();
    if (list.isEmpty())
        return std::nullopt;
    return list[std::clamp(selectedIndex_, 0, int(list.size()) - 1)];
}

bool ClipboardHistoryController::isSubMenuAtLastOption() const {
    const auto entry = selectedEntry();
    return !entry || subMenuIndex_ >= clipboardSubActionsFor(entry->kind).size() - 1;
}

void ClipboardHistoryController::setSearchQuery(const QString& query) {
    if (query != searchQuery_) {
        searchQuery_ = query;
        emit searchQueryChanged();
    }
    closeSubMenu(); // the selection moves: the open sub-menu belonged to another entry
    select(0);
    refilter();
}

void ClipboardHistoryController::selectNext() {
    const qsizetype count = filteredModel_.count();
    if (count > 0 && selectedIndex_ < count - 1)
        select(selectedIndex_ + 1);
}

void ClipboardHistoryController::selectPrevious() {
    if (selectedIndex_ > 0)
        select(selectedIndex_ - 1);
}

void ClipboardHistoryController::openSubMenu() {
    if (const auto entry = selectedEntry())
        setSubMenu(selectedIndex_, entry->id, 0);
}

void ClipboardHistoryController::closeSubMenu() {
    setSubMenu(std::nullopt, std::nullopt, 0);
}

void ClipboardHistoryController::subMenuNext() {
    const auto entry = selectedEntry();
    if (entry && subMenuIndex_ < clipboardSubActionsFor(entry->kind).size() - 1)
        setSubMenu(subMenuEntryIndex_, subMenuEntryId_, subMenuIndex_ + 1);
}

void ClipboardHistoryController::subMenuPrevious() {
    if (subMenuIndex_ > 0)
        setSubMenu(subMenuEntryIndex_, subMenuEntryId_, subMenuIndex_ - 1);
}

void ClipboardHistoryController::tapEntry(int index) {
    if (index < 0 || index >= filteredModel_.count())
        return;
    select(index);
    closeSubMenu();
    focusList();
    report();
}

void ClipboardHistoryController::tapSubAction(int action) {
    if (action < int(ClipboardSubAction::paste) || action > int(ClipboardSubAction::delete_))
        return;
    activateSubAction(ClipboardSubAction(action));
}

void ClipboardHistoryController::startWindowDrag() {
    router_.invoke(MenuMethods::kClipboardStartWindowDrag)
        .then([](const QVariant&) {})
        .onFailed([] {}); // a drag that could not start is no error of the user's
}

QFuture<void> ClipboardHistoryController::activateSelectedSubAction() {
    const auto entry = selectedEntry();
    if (!entry)
        return done();
    if (subMenuEntryIndex_ && entry->id != subMenuEntryId_) {
        closeSubMenu(); // never run one entry's action on another
        return done();
    }
    const QList<ClipboardSubAction> actions = clipboardSubActionsFor(entry->kind);
    if (subMenuIndex_ < 0 || subMenuIndex_ >= actions.size())
        return done();
    return activateSubAction(actions[subMenuIndex_]);
}

QFuture<void> ClipboardHistoryController::activateSubAction(ClipboardSubAction action) {
    switch (action) {
    case ClipboardSubAction::paste:
        return pasteSelected();
    case ClipboardSubAction::pastePlain:
        return pasteSelected(true);
    case ClipboardSubAction::openUrl:
        return openUrlSelected();
    case ClipboardSubAction::showInFinder:
        return showInFinderSelected();
    case ClipboardSubAction::quickLook:
        return quickLookSelected();
    case ClipboardSubAction::delete_:
        return deleteSelected().then(this, [this] { closeSubMenu(); });
    }
    return done();
}

QFuture<void> ClipboardHistoryController::pasteSelected(bool plainText) {
    const auto entry = selectedEntry();
    if (!entry)
        return done();
    return bridge_->isAccessibilityTrusted()
        .then(this,
              [this, entry = *entry, plainText](bool trusted) {
                  if (!trusted) {
                      toasts_->showWarning(kAccessibilityNeeded);
                      return bridge_->requestAccessibility();
                  }
                  return useCases_.paste->call(entry, plainText)
                      .then(this,
                            [this](PasteOutcome outcome) {
                                switch (outcome) {
                                case PasteOutcome::pasted:
                                case PasteOutcome::copiedOnly:
                                    return closePanel();
                                case PasteOutcome::notTrusted:
                                    toasts_->showWarning(kAccessibilityRevoked);
                                    return bridge_->requestAccessibility();
                                case PasteOutcome::failed:
                                    break;
                                }
                                toasts_->showError(kPasteFailed);
                                return done();
                            })
                      .unwrap()
                      .onFailed(this, [this] {
                          // The host could not put the entry on the pasteboard, or the channel
                          // is gone.
                          toasts_->showError(kPasteFailed);
                      });
              })
        .unwrap();
}

QFuture<void> ClipboardHistoryController::deleteSelected() {
    const auto entry = selectedEntry();
    if (!entry || !entry->id)
        return done();
    return useCases_.remove->call(*entry->id)
        .then(this, [this] { return refreshEntries(); })
        .unwrap()
        .then(this, [this] {
            const int count = filteredModel_.count();
            if (count == 0)
                select(0);
            else if (selectedIndex_ >= count)
                select(count - 1);
        });
}

QFuture<void> ClipboardHistoryController::closePanel() {
    closeSubMenu();
    return router_.invoke(MenuMethods::kClipboardHidePanel)
        .then([](const QVariant&) {})
        .onFailed([](const std::exception& e) {
            qCWarning(lcClipboard).noquote() << "[Clipboard] hiding the panel failed:" << e.what();
        });
}

QFuture<void> ClipboardHistoryController::quickLookSelected() {
    const auto entry = selectedEntry();
    if (!entry)
        return done();
    std::optional<QString> path;
    if (entry->kind == ClipboardEntryKind::image)
        path = entry->imageBlobPath;
    else if (entry->kind == ClipboardEntryKind::file)
        path = entry->filePath;
    return path ? bridge_->quickLook(*path) : done();
}

QFuture<void> ClipboardHistoryController::showInFinderSelected() {
    const auto entry = selectedEntry();
    if (!entry || entry->kind != ClipboardEntryKind::file || !entry->filePath)
        return done();
    return bridge_->showInFinder(*entry->filePath);
}

QFuture<void> ClipboardHistoryController::openUrlSelected() {
    const auto entry = selectedEntry();
    if (!entry || entry->kind != ClipboardEntryKind::url || !entry->text ||
        !isOpenableLink(*entry->text))
        return done();
    return bridge_->openUrl(*entry->text);
}

void ClipboardHistoryController::focusList() {
    emit focusListRequested();
}

void ClipboardHistoryController::scroll(bool atEnd) {
    emit scrollToSelectionRequested(atEnd);
}

void ClipboardHistoryController::report() {
    emit cardFramesReportRequested();
}

bool ClipboardHistoryController::handleQtKey(int key, int modifiers, bool isAutoRepeat,
                                             bool searchFieldFocused) {
    return handleKey(ClipboardKeyEvent{clipboardKeyFromQt(key),
                                       (modifiers & Qt::ControlModifier) != 0, isAutoRepeat,
                                       searchFieldFocused});
}

bool ClipboardHistoryController::handleKey(const ClipboardKeyEvent& e) {
    switch (e.key) {
    case ClipboardKey::escape:
    case ClipboardKey::down:
    case ClipboardKey::up:
    case ClipboardKey::right:
    case ClipboardKey::left:
        return handleArrowOrEscape(e);
    default:
        break;
    }
    if (e.isRepeat)
        return false;
    if (e.key == ClipboardKey::enter && !e.command) {
        if (isSubMenuOpen()) {
            activateSelectedSubAction();
        } else {
            openSubMenu();
            focusList();
            scroll(true);
        }
        return true;
    }
    if (e.searchFieldFocused)
        return false; // typing goes to the field
    return handleListKey(e);
}

bool ClipboardHistoryController::handleArrowOrEscape(const ClipboardKeyEvent& e) {
    switch (e.key) {
    case ClipboardKey::escape:
        if (isSubMenuOpen()) {
            closeSubMenu();
            focusList();
            report();
        } else if (e.searchFieldFocused) {
            focusList();
            scroll(false);
        } else if (!searchQuery_.isEmpty()) {
            emit clearSearchFieldRequested();
            setSearchQuery(QString());
            report();
        } else {
            closePanel();
        }
        return true;
    case ClipboardKey::down:
        if (isSubMenuOpen()) {
            if (isSubMenuAtLastOption()) {
                closeSubMenu();
                selectNext();
            } else {
                subMenuNext();
            }
            scroll(true);
        } else if (e.searchFieldFocused) {
            focusList();
            select(std::clamp(firstFullyVisibleIndex_, 0, std::max(0, filteredModel_.count() - 1)));
            scroll(false);
        } else {
            selectNext();
            scroll(true);
        }
        return true;
    case ClipboardKey::up:
        if (isSubMenuOpen()) {
            if (!isSubMenuAtFirstOption()) {
                subMenuPrevious();
                scroll(false);
                return true;
            }
            closeSubMenu();
        }
        if (!e.searchFieldFocused) {
            if (selectedIndex_ != 0) {
                selectPrevious();
                scroll(false);
            } else {
                emit focusSearchFieldRequested();
                report();
            }
        }
        return true;
    case ClipboardKey::right:
        if (e.searchFieldFocused)
            return false;
        if (!isSubMenuOpen()) {
            openSubMenu();
            scroll(true);
        }
        return true;
    case ClipboardKey::left:
        if (e.searchFieldFocused)
            return false;
        if (isSubMenuOpen()) {
            closeSubMenu();
            report();
        }
        return true;
    default:
        return false;
    }
}

bool ClipboardHistoryController::handleListKey(const ClipboardKeyEvent& e) {
    switch (e.key) {
    case ClipboardKey::s:
        if (e.command)
            return false;
        emit focusSearchFieldRequested();
        report();
        return true;
    case ClipboardKey::o:
        pasteSelected();
        return true;
    case ClipboardKey::p:
        if (e.command)
            return false;
        pasteSelected(true);
        return true;
    case ClipboardKey::enter: // with ⌘
        openUrlSelected();
        return true;
    case ClipboardKey::f:
        if (e.command)
            return false;
        showInFinderSelected();
        return true;
    case ClipboardKey::space:
        quickLookSelected();
        return true;
    case ClipboardKey::forwardDelete:
        deleteSelected();
        return true;
    default:
        return false;
    }
}

} // namespace zorvik
