#pragma once

#include "app/common/keyboard/TextFieldTarget.h"

#include <QDateTime>
#include <QString>

namespace zorvik {

// One request of the main window's keyboard to its page controllers. Immutable.
class KeyboardEvent {
public:
    enum class Kind {
        FocusTextFieldEvent,
        SaveNoteEvent,
        LoadNoteForEditEvent,
        CancelEditNoteEvent,
        ToggleSearchModeEvent,
        FocusNoteByIndexEvent,
        EditFocusedNoteEvent,
        ShowNoteOverviewEvent,
        CloseOverviewEvent,
        ExportFocusedNoteEvent,
        DeleteFocusedNoteEvent,
        DeleteAllNotesEvent,
        ExportAllNotesEvent,
        ImportNotesEvent,
    };

    // An event without payload.
    explicit KeyboardEvent(Kind kind) : kind_(kind) {}

    static KeyboardEvent focusTextField(TextFieldTarget target) {
        KeyboardEvent event(Kind::FocusTextFieldEvent);
        event.target_ = target;
        return event;
    }
    static KeyboardEvent focusNoteByIndex(int index) {
        KeyboardEvent event(Kind::FocusNoteByIndexEvent);
        event.index_ = index;
        return event;
    }
    static KeyboardEvent loadNoteForEdit(qint64 noteId, QString raw, QDateTime createdAt) {
        KeyboardEvent event(Kind::LoadNoteForEditEvent);
        event.noteId_ = noteId;
        event.raw_ = std::move(raw);
        event.createdAt_ = std::move(createdAt);
        return event;
    }

    Kind kind() const { return kind_; }
    TextFieldTarget target() const { return target_; }
    int index() const { return index_; }
    qint64 noteId() const { return noteId_; }
    const QString& raw() const { return raw_; }
    const QDateTime& createdAt() const { return createdAt_; }

    bool operator==(const KeyboardEvent&) const = default;

private:
    Kind kind_;
    TextFieldTarget target_ = TextFieldTarget::createNote;
    int index_ = 0;
    qint64 noteId_ = 0;
    QString raw_;
    QDateTime createdAt_;
};

} // namespace zorvik
