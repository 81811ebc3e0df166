import QtQuick
import QtQuick.Controls.Material
import Zorvik

// A one-line field over a TextFieldState, as StateTextArea.
TextField {
    id: field

    required property TextFieldState fieldState

    persistentSelection: true
    selectByMouse: true

    function report() {
        fieldState.edited(text, selectionStart, selectionEnd)
    }
    function apply() {
        if (text !== fieldState.text)
            text = fieldState.text
        if (fieldState.selectionStart >= 0 && fieldState.selectionEnd >= 0)
            select(fieldState.selectionStart, fieldState.selectionEnd)
    }

    Component.onCompleted: apply()
    onTextChanged: report()
    onSelectionStartChanged: report()
    onSelectionEndChanged: report()
    onCursorPositionChanged: report()
    onActiveFocusChanged: fieldState.setHasFocus(activeFocus)

    Connections {
        target: field.fieldState
        function onValueReplaced() { field.apply() }
        function onFocusRequested() { field.forceActiveFocus() }
        function onUnfocusRequested() { field.focus = false }
    }
}
