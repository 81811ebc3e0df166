/*
 * Drives the note editor from keyboard-bus events. It saves the field's trimmed Markdown either as
 * a new note or over the note being edited, loads a stored note's raw text for editing, and clears
 * the field after a successful save. Text is parsed into title, content and tags both at save and
 * at load. onInit must run before bus events can arrive; onClose, which the destructor also runs,
 * undoes it. Focus requests go through the clock with a delay of kFocusDelay.
 */
#include "app/features/notes/presentation/controllers/CreateNoteController.h"

#include "app/common/ToastService.h"
#include "app/common/keyboard/KeyboardEventsController.h"
#include "app/core/engine/EngineSingleton.h"
#include "app/features/notes/presentation/controllers/NotesController.h"
#include "ground/logging/LogCategories.h"

namespace zorvik {

CreateNoteController::CreateNoteController(KeyboardEventsController& events, NotesController& notes,
                                           ToastService& toasts, Clock& clock, NoteParser parser)
    : events_(events), notes_(notes), toasts_(toasts), clock_(clock), parser_(std::move(parser)) {}

// Drops the bus connection; onClose does nothing when onInit never ran.
CreateNoteController::~CreateNoteController() {
    onClose();
}

CreateNoteController* CreateNoteController::create(QQmlEngine* qml, QJSEngine*) {
    return engineSingleton<CreateNoteController>(qml);
}

// Guarded so a second call adds no second connection, which would deliver each event twice.
void CreateNoteController::onInit() {
    if (initialised_)
        return;
    initialised_ = true;
    connect(&events_, &KeyboardEventsController::emitted, this, &CreateNoteController::onBusEvent);
}

void CreateNoteController::onClose() {
    if (!initialised_)
        return;
    initialised_ = false;
    // Removes every connection from the bus to this object.
    disconnect(&events_, nullptr, this, nullptr);
    focusTimer_.stop();
}

void CreateNoteController::onBusEvent(const KeyboardEvent& event) {
    using Kind = KeyboardEvent::Kind;
    switch (event.kind()) {
    case Kind::FocusTextFieldEvent:
        // Focus requests aimed at other fields are ignored here.
        if (event.target() == TextFieldTarget::createNote)
            requestTextFieldFocus();
        break;
    case Kind::SaveNoteEvent:
        // A held ⌘S repeats: one save at a time.
        if (!saving_)
            saveNote();
        break;
    case Kind::LoadNoteForEditEvent:
        loadNoteForEdit(event);
        break;
    case Kind::CancelEditNoteEvent:
        stopEditing();
        break;
    default:
        break;
    }
}

QFuture<bool> CreateNoteController::saveNote() {
    // Trimmed first, so whitespace-only input counts as empty and the stored raw text has no outer
    // blanks.
    const QString text = field_.text().trimmed();
    if (text.isEmpty()) {
        toasts_.showError(QStringLiteral("Note content cannot be empty"));
        // Resolves false without touching the store; saving stays false.
        return QtFuture::makeReadyFuture(false);
    }
    const ParsedNote parsed = parser_.parse(text);
    setSaving(true);
    // Modifies only when the loaded note has an id; a loaded note without an id is stored as a new
    // note.
    QFuture<bool> stored =
        noteBeingEdited_ && noteBeingEdited_->id()
            ? notes_.modifyNote(*noteBeingEdited_->id(), parsed.title, parsed.content, parsed.tags,
                                text, editCreatedAt_)
            : notes_.addNote(parsed.title, parsed.content, parsed.tags, text);
    QPointer<CreateNoteController> self(this);
    // The QPointer lets the continuation skip its work when the controller is gone while still
    // passing ok on. On a false result the field keeps its text.
    return stored.then(this, [self](bool ok) {
        if (self) {
            self->setSaving(false);
            if (ok)
                self->clearNote();
        }
        return ok;
    });
}

void CreateNoteController::loadNoteForEdit(const KeyboardEvent& event) {
    const ParsedNote parsed = parser_.parse(event.raw());
    noteBeingEdited_ = Note(event.noteId(), parsed.title, parsed.content,
                            parsed.tags.value_or(QStringList()), event.raw(), event.createdAt());
    editCreatedAt_ = event.createdAt();
    emit noteBeingEditedChanged();
    emit editCreatedAtChanged();
    // Both offsets are the text's length, e.g. 12 and 12 for a 12-unit text.
    const int end = int(event.raw().size());
    field_.setValue({event.raw(), end, end});
    requestTextFieldFocus();
}

void CreateNoteController::clearNote() {
    field_.unfocus();
    noteBeingEdited_.reset();
    emit noteBeingEditedChanged();
    // editCreatedAtChanged is sent only when a date was actually set.
    if (editCreatedAt_) {
        editCreatedAt_.reset();
        emit editCreatedAtChanged();
    }
    field_.setValue({QString(), 0, 0});
    requestTextFieldFocus();
}

void CreateNoteController::stopEditing() {
    clearNote();
    requestTextFieldFocus();
}

void CreateNoteController::requestTextFieldFocus() {
    qCDebug(lcEditor) << "[Editor] 🔍 requestTextFieldFocus called";
    qCDebug(lcEditor) << "[Editor] 🔍 FocusNode hasFocus:" << field_.hasFocus();
    focusTimer_.stop();
    focusTimer_ = clock_.singleShot(kFocusDelay, this, [this] {
        qCDebug(lcEditor) << "[Editor] 🔍 Requesting focus...";
        field_.requestFocus();
    });
}

// Notifies only on a real change, so repeated calls with the same value emit nothing.
void CreateNoteController::setSaving(bool saving) {
    if (saving_ == saving)
        return;
    saving_ = saving;
    emit savingChanged();
}

} // namespace zorvik
