/*
 * Stores a text field's value and focus, signalling each property only when it actually changed.
 */
#include "app/common/presentation/TextFieldState.h"

namespace zorvik {

void TextFieldState::setValue(const Value& value) {
    store(value);
    // Sent even when the value is unchanged, so the field always shows what C++ set; edited()
    // never sends it, so the field's own edits are not pushed back to it.
    emit valueReplaced();
}

void TextFieldState::edited(const QString& text, int selectionStart, int selectionEnd) {
    store({text, selectionStart, selectionEnd});
}

void TextFieldState::setHasFocus(bool focused) {
    if (hasFocus_ == focused)
        return;
    hasFocus_ = focused;
    emit hasFocusChanged();
}

void TextFieldState::store(const Value& value) {
    const Value before = value_;
    value_ = value;
    if (before.text != value.text)
        emit textChanged();
    if (before.selectionStart != value.selectionStart)
        emit selectionStartChanged();
    if (before.selectionEnd != value.selectionEnd)
        emit selectionEndChanged();
}

} // namespace zorvik
