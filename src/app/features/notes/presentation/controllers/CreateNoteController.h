/*
 * Declares the QML singleton that owns the editor's text field, the note being edited, its
 * creation date and the saving flag, each exposed as a notified property.
 */
#pragma once

#include "app/common/NoteEditorField.h"
#include "app/common/presentation/TextFieldState.h"
#include "app/core/utils/NoteParser.h"
#include "app/features/notes/domain/entities/Note.h"
#include "ground/async/Clock.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QQmlEngine>

#include <optional>

namespace zorvik {

class KeyboardEvent;
class KeyboardEventsController;
class NotesController;
class ToastService;

// The note editor: one Markdown field that writes a new note or edits a stored one.
class CreateNoteController : public QObject, public NoteEditorField {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(zorvik::TextFieldState* textField READ textField CONSTANT)
    Q_PROPERTY(bool editing READ editing NOTIFY noteBeingEditedChanged)
    Q_PROPERTY(QString editingTitle READ editingTitle NOTIFY noteBeingEditedChanged)
    Q_PROPERTY(QDateTime editCreatedAt READ editCreatedAtForViews NOTIFY editCreatedAtChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
public:
    // Wait between a focus request and the field's requestFocus, here 100 ms.
    static constexpr std::chrono::milliseconds kFocusDelay{100};

    // Keeps references only; the bus, the notes controller, the toasts and the clock must outlive
    // this object.
    CreateNoteController(KeyboardEventsController& events, NotesController& notes,
                         ToastService& toasts, Clock& clock, NoteParser parser = NoteParser());
    ~CreateNoteController() override;

    // Factory that QML calls for this singleton; the JS engine argument is unused.
    static CreateNoteController* create(QQmlEngine* qml, QJSEngine*);

    void onInit();
    void onClose();

    TextFieldState* textField() { return &field_; }
    TextFieldState& editorField() override { return field_; }
    const std::optional<Note>& noteBeingEdited() const { return noteBeingEdited_; }
    const std::optional<QDateTime>& editCreatedAt() const { return editCreatedAt_; }
    bool editing() const { return noteBeingEdited_.has_value(); }
    QString editingTitle() const { return editing() ? noteBeingEdited_->title() : QString(); }
    // Gives a default, invalid QDateTime when no date is set.
    QDateTime editCreatedAtForViews() const { return editCreatedAt_.value_or(QDateTime()); }
    bool saving() const { return saving_; }

    // Resolves with whether the note was stored.
    QFuture<bool> saveNote();
    void loadNoteForEdit(const KeyboardEvent& event);
    Q_INVOKABLE void clearNote();
    Q_INVOKABLE void requestTextFieldFocus();
    // The close button of the editing frame.
    Q_INVOKABLE void stopEditing();

signals:
    void noteBeingEditedChanged();
    void editCreatedAtChanged();
    void savingChanged();

private:
    void onBusEvent(const KeyboardEvent& event);
    void setSaving(bool saving);

    KeyboardEventsController& events_;
    NotesController& notes_;
    ToastService& toasts_;
    Clock& clock_;
    NoteParser parser_;
    // Guards onInit and onClose so that each takes effect once per pairing.
    bool initialised_ = false;

    TextFieldState field_;
    // Set by loadNoteForEdit and cleared by clearNote; its presence alone makes editing true.
    std::optional<Note> noteBeingEdited_;
    // Passed as-is to modifyNote when a loaded note is saved.
    std::optional<QDateTime> editCreatedAt_;
    // True while a store is pending; a save event that arrives meanwhile is dropped.
    bool saving_ = false;
    // Handle of the pending delayed focus request; replaced on each request and stopped by
    // onClose.
    TimerHandle focusTimer_;
};

} // namespace zorvik
