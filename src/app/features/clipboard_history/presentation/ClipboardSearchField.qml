import QtQuick
import QtQuick.Controls.Material

// The search field: a search icon, the text, and a clear button while there is text.
TextField {
    id: field

    // The corner the host's backdrop behind the field follows.
    required property real cornerRadius

    signal cleared()

    placeholderText: "Search clipboard…"
    leftPadding: 38
    rightPadding: 38
    font.family: "MontserratAlternates"
    font.pixelSize: 14
    color: "#E6E9F0"
    placeholderTextColor: Qt.rgba(1, 1, 1, 0.4)
    selectByMouse: true
    background: Rectangle {
        implicitHeight: 44
        radius: field.cornerRadius
        color: Qt.rgba(1, 1, 1, field.activeFocus ? 0.10 : 0.06)
        border.width: 1
        border.color: field.activeFocus ? "#B625F7" : Qt.rgba(1, 1, 1, 0.10)
    }

    Text {
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        text: "⌕"
        color: Qt.rgba(1, 1, 1, 0.55)
        font.pixelSize: 18
    }

    RoundButton {
        visible: field.text.length > 0
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        width: 28
        height: 28
        flat: true
        padding: 0
        focusPolicy: Qt.NoFocus
        text: "✕"
        font.pixelSize: 11
        onClicked: field.cleared()
    }
}
