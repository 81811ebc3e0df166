import QtQuick
import QtQuick.Controls.Material
import Zorvik

// A text area whose text, selection and focus live in a TextFieldState of a controller: it
// forwards the user's edits and applies the values the controller sets.
TextArea {
    id: area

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
    // The style's cursor delegate blinks on its own timer. The text control's own blink, which
    // the focus turns on, would only repaint a cursor it never draws: one more frame a blink.
    // It is turned off once the focus has been handled.
    onCursorVisibleChanged: if (cursorVisible) textControlBlink.restart()

    Timer {
        id: textControlBlink
        interval: 0
        onTriggered: area.cursorVisible = false
    }

    Connections {
        target: area.fieldState
        function onValueReplaced() { area.apply() }
        function onFocusRequested() { area.forceActiveFocus() }
        function onUnfocusRequested() { area.focus = false }
    }
}
