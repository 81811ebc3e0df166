/*
 * Drives the search page: every field change starts a debounced search over the notes controller's
 * list, the matches go into results_ with a highlighter for the current mode, and a focused index
 * picks one result whose markdown feeds the overview. Keyboard bus events and two menu-channel
 * handlers lead into the same actions as the QML calls. Editing, deleting and exporting act on the
 * focused note, and deleting all waits on a promise that the UI answers through answerDeleteAll.
 * Derived properties are cached and compared so their signals fire only on real changes; onInit
 * and onClose are guarded so repeated calls do nothing.
 */
#include "app/features/notes/presentation/controllers/SearchNotesController.h"

#include "app/common/ToastService.h"
#include "app/common/keyboard/KeyboardEventsController.h"
#include "app/core/channels/MenuChannelRouter.h"
#include "app/core/engine/AppEngine.h"
#include "app/core/engine/EngineSingleton.h"
#include "app/core/markdown/MarkdownBlocksModel.h"
#include "app/core/markdown/MarkdownParser.h"
#include "app/features/notes/domain/search/AdvancedSearchService.h"
#include "app/features/notes/domain/transfer/NotesTransfer.h"
#include "app/features/notes/presentation/controllers/NotesController.h"
#include "app/features/notes/presentation/search/NoteDates.h"
#include "channel/MenuMethods.h"
#include "platform/Pasteboard.h"
#include "platform/UrlOpener.h"

namespace zorvik {

using Kind = KeyboardEvent::Kind;

SearchNotesController::SearchNotesController(AppEngine& engine, KeyboardEventsController& events,
                                             NotesController& notes, ToastService& toasts,
                                             Clock& clock)
    : engine_(engine), events_(events), notes_(notes), toasts_(toasts), clock_(clock),
      results_(clock), overviewBlocks_(std::make_unique<MarkdownBlocksModel>()) {}

SearchNotesController::~SearchNotesController() {
    // Destruction runs onClose, so menu handlers and any pending confirmation are cleared; if
    // onInit never ran, it does nothing.
    onClose();
}

SearchNotesController* SearchNotesController::create(QQmlEngine* qml, QJSEngine*) {
    return engineSingleton<SearchNotesController>(qml);
}

void SearchNotesController::onInit() {
    // Guarding makes a second onInit harmless instead of connecting everything twice.
    if (initialised_)
        return;
    initialised_ = true;
    // The router is remembered so onClose can remove the handlers later, if the router still
    // exists then.
    router_ = &MenuChannelRouter::instance(engine_);
    setResults({});
    // Seeding the cached total keeps the first derivedMayHaveChanged from signalling a change that
    // did not happen.
    lastTotal_ = totalNotes();
    connect(&field_, &TextFieldState::textChanged, this,
            &SearchNotesController::onFieldTextChanged);
    connect(&notes_, &NotesController::allNotesChanged, this,
            &SearchNotesController::onNotesChanged);
    connect(&events_, &KeyboardEventsController::emitted, this, &SearchNotesController::onBusEvent);
    MenuChannelRouter& router = MenuChannelRouter::instance(engine_);
    // The handlers hold a guarded pointer to the bus: once the bus is gone they emit nothing but
    // still answer with a ready future.
    QPointer<KeyboardEventsController> bus(&events_);
    router.addHandler(MenuMethods::kExportAll, [bus](const MethodCall&) {
        if (bus)
            bus->emitEvent(KeyboardEvent(Kind::ExportAllNotesEvent));
        return QtFuture::makeReadyFuture();
    });
    router.addHandler(MenuMethods::kImport, [bus](const MethodCall&) {
        if (bus)
            bus->emitEvent(KeyboardEvent(Kind::ImportNotesEvent));
        return QtFuture::makeReadyFuture();
    });
}

void SearchNotesController::onClose() {
    if (!initialised_)
        return;
    initialised_ = false;
    // Cutting the bus and notes connections stops events and list changes from reaching a closed
    // page; stopping the timers drops a scheduled search or focus request.
    disconnect(&events_, nullptr, this, nullptr);
    disconnect(&notes_, nullptr, this, nullptr);
    searchTimer_.stop();
    focusTimer_.stop();
    if (confirmation_)
        answerDeleteAll(false);
    // A router destroyed in the meantime leaves nothing to remove.
    if (MenuChannelRouter* router = router_.data()) {
        router->removeHandler(MenuMethods::kExportAll);
        router->removeHandler(MenuMethods::kImport);
    }
}

void SearchNotesController::onBusEvent(const KeyboardEvent& event) {
    switch (event.kind()) {
    case Kind::FocusTextFieldEvent:
        // Focus requests for other fields are ignored here.
        if (event.target() == TextFieldTarget::searchNote)
            requestTextFieldFocus();
        break;
    case Kind::ToggleSearchModeEvent:
        toggleSearchMode();
        break;
    case Kind::FocusNoteByIndexEvent:
        focusNoteByIndex(event.index());
        break;
    case Kind::EditFocusedNoteEvent:
        editFocusedNote();
        break;
    case Kind::ShowNoteOverviewEvent:
        showFocusedNoteOverview();
        break;
    case Kind::CloseOverviewEvent:
        closeOverview();
        break;
    case Kind::ExportFocusedNoteEvent:
        exportFocusedNote();
        break;
    case Kind::DeleteFocusedNoteEvent:
        deleteFocusedNote();
        break;
    case Kind::DeleteAllNotesEvent:
        deleteAllNotes();
        break;
    case Kind::ExportAllNotesEvent:
        exportAllNotes();
        break;
    case Kind::ImportNotesEvent:
        importNotes();
        break;
    default:
        // Other event kinds are ignored.
        break;
    }
}

int SearchNotesController::totalNotes() const {
    return int(notes_.allNotes().size());
}

QString SearchNotesController::foundText() const {
    // Blank while there is no query or a search is pending, so no stale count shows; e.g. 3
    // matches among 10 notes read "Found 3 of 10".
    if (!hasQuery_ || isSearching_)
        return {};
    return QStringLiteral("Found %1 of %2").arg(results_.count()).arg(totalNotes());
}

QString SearchNotesController::hintText() const {
    return advancedMode_ ? QStringLiteral("e.g., #Hello && [tag1] || [tag2]")
                         : QStringLiteral("Search by title, content, tags, or date...");
}

std::optional<Note> SearchNotesController::focusedNote() const {
    // The index is rechecked against the current results, which can shrink while the index stays
    // set.
    if (!focusedIndex_ || *focusedIndex_ < 0 || *focusedIndex_ >= results_.count())
        return std::nullopt;
    return results_.noteAt(*focusedIndex_);
}

QString SearchNotesController::overviewTitle() const {
    const std::optional<Note> note = focusedNote();
    return note ? note->title() : QString();
}

QString SearchNotesController::overviewFullDate() const {
    const std::optional<Note> note = focusedNote();
    // A note without a creation time gives an empty date.
    return note && note->createdAt() ? NoteDates::full(*note->createdAt()) : QString();
}

QStringList SearchNotesController::overviewTags() const {
    const std::optional<Note> note = focusedNote();
    return note ? note->tags().value_or(QStringList()) : QStringList();
}

QString SearchNotesController::deleteAllConfirmationText() const {
    // Empty unless a confirmation is pending; the count is the one taken when deleteAllNotes
    // asked.
    if (!confirmation_)
        return {};
    return QStringLiteral("This will permanently delete all %1 notes.\nThis action cannot be "
                          "undone.")
        .arg(confirmation_->count);
}

// Every change of the field searches, typed or pasted or set from here.
void SearchNotesController::onFieldTextChanged() {
    searchNotes(field_.text());
    // hasQuery goes by the untrimmed text: spaces alone count as a query, while their search is
    // blank and clears the results, so foundText reads "Found 0 of N".
    const bool hasQuery = !field_.text().isEmpty();
    if (hasQuery != hasQuery_) {
        hasQuery_ = hasQuery;
        emit hasQueryChanged();
        derivedMayHaveChanged();
    }
}

void SearchNotesController::searchNotes(const QString& text) {
    // Debounce: each change cancels the previous timer, so typing "abc" quickly runs one search
    // for "abc", kDebounce after the last key.
    searchTimer_.stop();
    // isSearching turns on only for text with content; blank text still waits for the timer before
    // the results are cleared.
    setIsSearching(!text.trimmed().isEmpty());
    searchTimer_ = clock_.singleShot(kDebounce, this, [this, text] { performSearch(text); });
}

// The cards ask for their highlights as they are shown.
void SearchNotesController::performSearch(const QString& text) {
    if (text.trimmed().isEmpty())
        setResults({});
    else if (advancedMode_)
        setResults(AdvancedSearchService::findAdvanced(text, notes_.allNotes()),
                   [text](const Note& note) {
                       return AdvancedSearchService::highlightsAdvanced(text, note);
                   });
    else
        setResults(AdvancedSearchService::findNormal(text, notes_.allNotes()),
                   [text](const Note& note) {
                       return AdvancedSearchService::highlightsNormal(text, note);
                   });
    // After new results the old index would point at another note; dropping focus also closes the
    // overview through refreshOverview.
    setFocusedIndex(std::nullopt);
    setIsSearching(false);
}

void SearchNotesController::clearSearch() {
    field_.clear();
    // Stopping the timer after clearing the field drops any search still scheduled, and the empty
    // search then runs at once.
    searchTimer_.stop();
    setIsSearching(false);
    performSearch(QString());
    setFocusedIndex(std::nullopt);
}

void SearchNotesController::toggleSearchMode() {
    advancedMode_ = !advancedMode_;
    emit advancedModeChanged();
    toasts_.showInfo(QStringLiteral("Search mode: ") +
                         (advancedMode_ ? QStringLiteral("Advanced") : QStringLiteral("Normal")),
                     true);
    // The current text is searched again in the new mode at once, without the debounce.
    performSearch(field_.text());
}

void SearchNotesController::onNotesChanged() {
    // Results follow the list only while there is a query; without one the results stay empty but
    // the total still updates.
    if (hasQuery_)
        performSearch(field_.text());
    derivedMayHaveChanged();
}

void SearchNotesController::focusNoteByIndex(int index) {
    // An index outside the results leaves the focus as it was.
    if (index >= 0 && index < results_.count())
        setFocusedIndex(index);
}

void SearchNotesController::showFocusedNoteOverview() {
    // Without a focused note the overview stays closed.
    if (focusedNote())
        setOverviewVisible(true);
}

void SearchNotesController::closeOverview() {
    setOverviewVisible(false);
}

// The list holds no raw texts: the note's is read from the store.
void SearchNotesController::editFocusedNote() {
    const std::optional<Note> note = focusedNote();
    if (!note || !note->id())
        return;
    const qint64 id = *note->id();
    // The creation time is taken now; a note without one is loaded with the current time.
    const QDateTime createdAt = note->createdAt().value_or(clock_.localNow());
    // With the guarded pointer the continuations do nothing if the controller is destroyed before
    // the read finishes.
    QPointer<SearchNotesController> self(this);
    notes_.rawTextOf(id)
        .then(this,
              [self, id, createdAt](const std::optional<QString>& raw) {
                  if (self)
                      self->loadForEdit(id, raw.value_or(QString()), createdAt);
              })
        .onFailed(this, [self](const std::exception& e) {
            if (self)
                self->toasts_.showError(QString::fromUtf8(e.what()));
        });
}

void SearchNotesController::loadForEdit(qint64 id, const QString& raw, const QDateTime& createdAt) {
    // A missing raw text arrives as empty and ends here with a warning; nothing is loaded.
    if (raw.isEmpty()) {
        toasts_.showWarning(QStringLiteral("This note has no raw text available to edit"));
        return;
    }
    // The note is loaded before focus is requested for the create field.
    events_.emitEvent(KeyboardEvent::loadNoteForEdit(id, raw, createdAt));
    events_.emitEvent(KeyboardEvent::focusTextField(TextFieldTarget::createNote));
}

QFuture<void> SearchNotesController::deleteFocusedNote() {
    const std::optional<Note> note = focusedNote();
    if (!note || !note->id())
        return QtFuture::makeReadyFuture();
    QPointer<SearchNotesController> self(this);
    // removeNote never fails its future and shows its own toasts; focus and the overlay are
    // cleared whether the deletion succeeded or not.
    return notes_.removeNote(*note->id()).then(this, [self](bool) {
        if (!self)
            return;
        self->setFocusedIndex(std::nullopt);
        self->hideDeleteOverlay();
    });
}

QFuture<void> SearchNotesController::deleteAllNotes() {
    const int count = totalNotes();
    // Example: with no notes an info toast is shown and no confirmation is asked.
    if (count == 0) {
        toasts_.showInfo(QStringLiteral("No notes to delete"));
        return QtFuture::makeReadyFuture();
    }
    // A repeated ⌘⇧⌫ while the dialog is open asks nothing more.
    if (confirmation_)
        return QtFuture::makeReadyFuture();
    // Publishing a started promise lets the UI show the dialog, and the chain below waits until
    // answerDeleteAll gives it a result and finishes it.
    confirmation_ = std::make_unique<Confirmation>();
    confirmation_->count = count;
    confirmation_->answer.start();
    QFuture<bool> answer = confirmation_->answer.future();
    emit deleteAllConfirmationChanged();
    QPointer<SearchNotesController> self(this);
    return answer
        .then(this,
              [self, count](bool confirmed) {
                  // A no, or a controller already destroyed, ends with a ready future and nothing
                  // deleted.
                  if (!self || !confirmed)
                      return QtFuture::makeReadyFuture();
                  // The success toast uses the count the dialog stated, even if the list changed
                  // in the meantime; unwrap below flattens the nested future.
                  return self->notes_.removeAllNotes().then(self.data(), [self, count](bool ok) {
                      if (!self)
                          return;
                      // Focus and results are cleared even after a failed deletion, which
                      // removeAllNotes has already reported.
                      self->setFocusedIndex(std::nullopt);
                      self->setResults({});
                      if (ok)
                          self->toasts_.showSuccess(
                              QStringLiteral("All %1 notes deleted").arg(count));
                  });
              })
        .unwrap();
}

void SearchNotesController::answerDeleteAll(bool confirmed) {
    if (!confirmation_)
        return;
    // The confirmation is taken out before the signal, so the UI reads no pending text and a
    // second answer finds nothing; only then is the promise given its result and finished.
    std::unique_ptr<Confirmation> answered = std::move(confirmation_);
    emit deleteAllConfirmationChanged();
    answered->answer.addResult(confirmed);
    answered->answer.finish();
}

void SearchNotesController::copyFocusedNoteContent() {
    const std::optional<Note> note = focusedNote();
    if (!note)
        return;
    // The note's content is copied, not its raw text; without a pasteboard nothing is written.
    if (Pasteboard* pasteboard = engine_.platform().pasteboard)
        pasteboard->writeText(note->content());
    toasts_.showSuccess(QStringLiteral("Content copied to clipboard"));
}

void SearchNotesController::copyOverviewSelection() {
    // With no active selection nothing is copied and no toast is shown.
    if (!overviewSelection_.active())
        return;
    if (Pasteboard* pasteboard = engine_.platform().pasteboard)
        pasteboard->writeText(overviewSelection_.text());
    toasts_.showSuccess(QStringLiteral("Content copied to clipboard"));
}

void SearchNotesController::openLink(const QString& url) {
    UrlOpener* opener = engine_.platform().urlOpener;
    // A link that MarkdownParser::isSafeLink rejects, or one clicked without an URL opener, is
    // dropped without notice.
    if (opener && MarkdownParser::isSafeLink(url))
        opener->openUrl(QUrl(url));
}

void SearchNotesController::exportFocusedNote() {
    const std::optional<Note> note = focusedNote();
    // Without a registered NotesTransfer service, exporting does nothing.
    auto* transfer = engine_.services().tryFind<NotesTransfer>();
    if (note && transfer)
        transfer->exportNote(*note);
}

void SearchNotesController::exportAllNotes() {
    if (auto* transfer = engine_.services().tryFind<NotesTransfer>())
        transfer->exportAllNotes();
}

void SearchNotesController::importNotes() {
    if (auto* transfer = engine_.services().tryFind<NotesTransfer>())
        transfer->importNotes();
}

bool SearchNotesController::fileDialogOpen() const {
    auto* transfer = engine_.services().tryFind<NotesTransfer>();
    // A missing transfer service counts as no dialog open.
    return transfer && transfer->isDialogOpen();
}

void SearchNotesController::requestTextFieldFocus() {
    focusTimer_.stop();
    // A repeated request restarts the delay, so only the last one focuses the field.
    focusTimer_ = clock_.singleShot(kFocusDelay, this, [this] { field_.requestFocus(); });
}

void SearchNotesController::scrollResults(bool down, bool fast) {
    // Example: fast and down give +kFastScrollStep; slow and up give -kScrollStep.
    const int step = fast ? kFastScrollStep : kScrollStep;
    emit scrollResultsRequested(down ? step : -step);
}

void SearchNotesController::scrollOverview(bool down, bool fast) {
    const int step = fast ? kFastScrollStep : kScrollStep;
    emit scrollOverviewRequested(down ? step : -step);
}

bool SearchNotesController::handleOverviewKey(const KeyPress& key) {
    // Only a key-down of ⌘C while the overview is open is handled; returning false lets the key go
    // on to others.
    if (!overviewVisible_ || key.phase != KeyPress::Phase::down || !key.command() ||
        key.key != Qt::Key_C)
        return false;
    if (overviewSelection_.active())
        copyOverviewSelection();
    else
        copyFocusedNoteContent();
    return true;
}

void SearchNotesController::setResults(QList<Note> notes,
                                       SearchResultsModel::Highlighter highlighter) {
    // New results can change what the focused index points at, so the derived texts and the
    // overview are refreshed.
    results_.setResults(std::move(notes), std::move(highlighter));
    derivedMayHaveChanged();
    refreshOverview();
}

void SearchNotesController::setFocusedIndex(std::optional<int> index) {
    // Setting the same index again sends no signal and leaves the overview as it is.
    if (focusedIndex_ == index)
        return;
    focusedIndex_ = index;
    emit focusedIndexChanged();
    refreshOverview();
}

void SearchNotesController::refreshOverview() {
    const std::optional<Note> note = focusedNote();
    // Without a focused note there is nothing to show: the overview closes.
    if (!note)
        setOverviewVisible(false);
    // The blocks are emptied when nothing is focused, and overviewNoteChanged is sent each time
    // because the same index may now hold another note.
    overviewBlocks_->setMarkdown(note ? note->content() : QString());
    emit overviewNoteChanged();
}

void SearchNotesController::setOverviewVisible(bool visible) {
    if (overviewVisible_ == visible)
        return;
    overviewVisible_ = visible;
    emit overviewVisibleChanged();
}

void SearchNotesController::setIsSearching(bool searching) {
    if (isSearching_ == searching)
        return;
    isSearching_ = searching;
    emit isSearchingChanged();
    // foundText depends on isSearching, so the derived values are checked again.
    derivedMayHaveChanged();
}

void SearchNotesController::setDeleteOverlayVisible(bool visible) {
    if (deleteOverlayVisible_ == visible)
        return;
    deleteOverlayVisible_ = visible;
    emit deleteOverlayVisibleChanged();
}

void SearchNotesController::derivedMayHaveChanged() {
    // Each derived value is compared with the last one signalled, so its signal fires only on a
    // real change; e.g. a notes change that keeps the total sends no totalNotesChanged.
    if (lastInitialState_ != isInitialState()) {
        lastInitialState_ = isInitialState();
        emit isInitialStateChanged();
    }
    if (lastTotal_ != totalNotes()) {
        lastTotal_ = totalNotes();
        emit totalNotesChanged();
    }
    if (lastFoundText_ != foundText()) {
        lastFoundText_ = foundText();
        emit foundTextChanged();
    }
}

} // namespace zorvik
