/*
 * Tracks which card of the search results has keyboard focus and runs actions on that note: the
 * overview panel, editing, exporting, deleting, copying and opening links. After onInit, bus
 * events from the keyboard controller map onto these actions; onClose, which the destructor also
 * runs, disconnects them. The focus is a bare row index into the results model and is cleared on
 * every model reset. Each action reads the note afresh through focusedNote, so a stale or
 * out-of-range index yields nothing. Each focus change rebuilds the overview's Markdown blocks.
 */
#include "app/features/notes/presentation/controllers/NoteCardFocus.h"

#include "app/common/ToastService.h"
#include "app/common/keyboard/KeyboardEventsController.h"
#include "app/core/engine/AppEngine.h"
#include "app/core/engine/EngineSingleton.h"
#include "app/core/markdown/MarkdownBlocksModel.h"
#include "app/core/markdown/MarkdownParser.h"
#include "app/features/notes/domain/transfer/NotesTransfer.h"
#include "app/features/notes/presentation/controllers/NotesController.h"
#include "app/features/notes/presentation/controllers/ScrollStep.h"
#include "app/features/notes/presentation/search/NoteDates.h"
#include "app/features/notes/presentation/search/SearchResultsModel.h"
#include "platform/Pasteboard.h"
#include "platform/UrlOpener.h"

#include <QPointer>

namespace zorvik {

using Kind = KeyboardEvent::Kind;

// The overview's block model is created once here and owned for the object's lifetime.
NoteCardFocus::NoteCardFocus(AppEngine& engine, KeyboardEventsController& events,
                             NotesController& notes, const SearchResultsModel& results,
                             ToastService& toasts, Clock& clock)
    : engine_(engine), events_(events), notes_(notes), results_(results), toasts_(toasts),
      clock_(clock), overviewBlocks_(std::make_unique<MarkdownBlocksModel>()) {}

NoteCardFocus::~NoteCardFocus() {
    onClose();
}

NoteCardFocus* NoteCardFocus::create(QQmlEngine* qml, QJSEngine*) {
    return engineSingleton<NoteCardFocus>(qml);
}

// Guarded against a second call, which would double every connection.
void NoteCardFocus::onInit() {
    if (initialised_)
        return;
    initialised_ = true;
    // The rows a focus pointed at are gone with the list it was given in.
    connect(&results_, &SearchResultsModel::modelReset, this,
            [this] { setFocusedIndex(std::nullopt); });
    connect(&events_, &KeyboardEventsController::emitted, this, &NoteCardFocus::onBusEvent);
}

// Disconnects both the results model and the bus; does nothing if onInit never ran or onClose
// already ran.
void NoteCardFocus::onClose() {
    if (!initialised_)
        return;
    initialised_ = false;
    disconnect(&results_, nullptr, this, nullptr);
    disconnect(&events_, nullptr, this, nullptr);
}

// Event kinds not listed here are ignored.
void NoteCardFocus::onBusEvent(const KeyboardEvent& event) {
    switch (event.kind()) {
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
    default:
        break;
    }
}

std::optional<Note> NoteCardFocus::focusedNote() const {
    // Checked on every read: with 3 rows, an index of 3 or -1 yields nothing instead of reaching
    // noteAt.
    if (!focusedIndex_ || *focusedIndex_ < 0 || *focusedIndex_ >= results_.count())
        return std::nullopt;
    return results_.noteAt(*focusedIndex_);
}

QString NoteCardFocus::overviewTitle() const {
    const std::optional<Note> note = focusedNote();
    return note ? note->title() : QString();
}

QString NoteCardFocus::overviewFullDate() const {
    const std::optional<Note> note = focusedNote();
    // Empty when nothing is focused or the note has no creation date.
    return note && note->createdAt() ? NoteDates::full(*note->createdAt()) : QString();
}

QStringList NoteCardFocus::overviewTags() const {
    const std::optional<Note> note = focusedNote();
    return note ? note->tags().value_or(QStringList()) : QStringList();
}

void NoteCardFocus::focusNoteByIndex(int index) {
    // An out-of-range index, e.g. 5 with 5 rows, leaves the current focus unchanged.
    if (index >= 0 && index < results_.count())
        setFocusedIndex(index);
}

void NoteCardFocus::showFocusedNoteOverview() {
    // The overview opens only over a focused note.
    if (focusedNote())
        setOverviewVisible(true);
}

void NoteCardFocus::closeOverview() {
    setOverviewVisible(false);
}

// The list holds no raw texts: the note's is read from the store.
void NoteCardFocus::editFocusedNote() {
    const std::optional<Note> note = focusedNote();
    if (!note || !note->id())
        return;
    const qint64 id = *note->id();
    // A note without a creation date is edited with the current local time instead.
    const QDateTime createdAt = note->createdAt().value_or(clock_.localNow());
    QPointer<NoteCardFocus> self(this);
    // Reads asynchronously. The QPointer skips the result if this object is destroyed first, and a
    // failure reaches the user as an error toast with the exception's text.
    notes_.rawTextOf(id)
        .then(this,
              [self, id, createdAt](const std::optional<QString>& raw) {
                  // A missing raw text arrives as an empty one, which loadForEdit rejects.
                  if (self)
                      self->loadForEdit(id, raw.value_or(QString()), createdAt);
              })
        .onFailed(this, [self](const std::exception& e) {
            if (self)
                self->toasts_.showError(QString::fromUtf8(e.what()));
        });
}

void NoteCardFocus::loadForEdit(qint64 id, const QString& raw, const QDateTime& createdAt) {
    // Empty raw text gives a warning, and nothing is sent to the editor.
    if (raw.isEmpty()) {
        toasts_.showWarning(QStringLiteral("This note has no raw text available to edit"));
        return;
    }
    // Sent in this order: the editor first gets the note to load, then a focus request aimed at
    // its field.
    events_.emitEvent(KeyboardEvent::loadNoteForEdit(id, raw, createdAt));
    events_.emitEvent(KeyboardEvent::focusTextField(TextFieldTarget::createNote));
}

QFuture<void> NoteCardFocus::deleteFocusedNote() {
    const std::optional<Note> note = focusedNote();
    // Resolves at once when nothing is focused or the note has no id.
    if (!note || !note->id())
        return QtFuture::makeReadyFuture();
    QPointer<NoteCardFocus> self(this);
    // Focus is cleared and the overlay hidden whatever the removal result; clearing focus also
    // closes the overview through refreshOverview.
    return notes_.removeNote(*note->id()).then(this, [self](bool) {
        if (!self)
            return;
        self->setFocusedIndex(std::nullopt);
        self->hideDeleteOverlay();
    });
}

void NoteCardFocus::copyFocusedNoteContent() {
    const std::optional<Note> note = focusedNote();
    if (!note)
        return;
    // Without a platform pasteboard nothing is written.
    if (Pasteboard* pasteboard = engine_.platform().pasteboard)
        pasteboard->writeText(note->content());
    toasts_.showSuccess(QStringLiteral("Content copied to clipboard"));
}

void NoteCardFocus::copyOverviewSelection() {
    if (!overviewSelection_.active())
        return;
    if (Pasteboard* pasteboard = engine_.platform().pasteboard)
        pasteboard->writeText(overviewSelection_.text());
    toasts_.showSuccess(QStringLiteral("Content copied to clipboard"));
}

void NoteCardFocus::openLink(const QString& url) {
    UrlOpener* opener = engine_.platform().urlOpener;
    // Opens nothing when the platform has no URL opener or isSafeLink rejects the URL.
    if (opener && MarkdownParser::isSafeLink(url))
        opener->openUrl(QUrl(url));
}

void NoteCardFocus::exportFocusedNote() {
    const std::optional<Note> note = focusedNote();
    // With no registered transfer service there is no export; the returned future is not kept.
    auto* transfer = engine_.services().tryFind<NotesTransfer>();
    if (note && transfer)
        transfer->exportNote(*note);
}

void NoteCardFocus::scrollOverview(bool down, bool fast) {
    // Emits the step that scrollStep computes from direction and speed; moving the view is left to
    // the signal's receivers.
    emit scrollOverviewRequested(scrollStep(down, fast));
}

bool NoteCardFocus::handleOverviewKey(const KeyPress& key) {
    // Only a ⌘C key-down while the overview is visible is consumed; false tells the caller that
    // the key was not handled.
    if (!overviewVisible_ || key.phase != KeyPress::Phase::down || !key.command() ||
        key.key != Qt::Key_C)
        return false;
    // An active selection takes precedence over copying the whole note content.
    if (overviewSelection_.active())
        copyOverviewSelection();
    else
        copyFocusedNoteContent();
    return true;
}

void NoteCardFocus::setFocusedIndex(std::optional<int> index) {
    // For the same index there is no signal and no overview rebuild.
    if (focusedIndex_ == index)
        return;
    focusedIndex_ = index;
    emit focusedIndexChanged();
    refreshOverview();
}

void NoteCardFocus::refreshOverview() {
    const std::optional<Note> note = focusedNote();
    // Without a focused note there is nothing to show: the overview closes.
    if (!note)
        setOverviewVisible(false);
    // Set to empty Markdown when nothing is focused; overviewNoteChanged is sent either way.
    overviewBlocks_->setMarkdown(note ? note->content() : QString());
    emit overviewNoteChanged();
}

void NoteCardFocus::setOverviewVisible(bool visible) {
    // Notifies only on a real change, as does setDeleteOverlayVisible below.
    if (overviewVisible_ == visible)
        return;
    overviewVisible_ = visible;
    emit overviewVisibleChanged();
}

void NoteCardFocus::setDeleteOverlayVisible(bool visible) {
    if (deleteOverlayVisible_ == visible)
        return;
    deleteOverlayVisible_ = visible;
    emit deleteOverlayVisibleChanged();
}

} // namespace zorvik
