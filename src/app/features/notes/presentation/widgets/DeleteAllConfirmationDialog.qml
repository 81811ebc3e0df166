import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// "Permanent Deletion": Enter deletes, Escape cancels, a click outside does nothing.
Popup {
    id: dialog

    required property string message
    signal answered(bool confirmed)

    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: Overlay.overlay
    width: Math.min(420, parent ? parent.width - 32 : 420)
    padding: 24
    font.capitalization: Font.MixedCase
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.7) }
    // Drawn here, not left to the style: a dark panel and legible buttons on any backdrop.
    background: Rectangle {
        color: "#23232F"
        radius: 14
        border.color: Qt.rgba(1, 1, 1, 0.14)
    }

    contentItem: FocusScope {
        focus: true
        implicitHeight: childrenRect.height
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                dialog.answered(true)
            else if (event.key === Qt.Key_Escape)
                dialog.answered(false)
            event.accepted = true
        }
        Column {
            width: parent.width
            spacing: 16
            Text { text: "🗑"; color: "#F44336"; font.pixelSize: 40; anchors.horizontalCenter: parent.horizontalCenter }
            Text {
                text: "Permanent Deletion"
                color: "white"
                font.pixelSize: 22
                font.bold: true
                anchors.horizontalCenter: parent.horizontalCenter
            }
            Text {
                width: parent.width
                text: dialog.message
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.8)
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 15
            }
            Row {
                spacing: 12
                anchors.horizontalCenter: parent.horizontalCenter
                DialogButton {
                    text: "Cancel  (Esc)"
                    fill: Qt.rgba(1, 1, 1, 0.1)
                    onClicked: dialog.answered(false)
                }
                DialogButton {
                    text: "Delete All  (Enter)"
                    fill: "#E53935"
                    onClicked: dialog.answered(true)
                }
            }
        }
    }
}
