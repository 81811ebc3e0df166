import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts

// Copy, and Paste (or Accept into the editor), right-aligned with their keys.
RowLayout {
    id: actions

    required property color accent
    required property bool fromEditor
    signal copyClicked
    signal pasteClicked

    spacing: 8

    Item { Layout.fillWidth: true }
    Button {
        objectName: "copyButton"
        flat: true
        text: "Copy  C"
        font.pixelSize: 12
        Layout.topMargin: 8
        Layout.bottomMargin: 8
        background: Rectangle {
            radius: 8
            color: "transparent"
            border.color: Qt.rgba(1, 1, 1, 0.25)
        }
        onClicked: actions.copyClicked()
    }
    Button {
        id: paste
        objectName: "pasteButton"
        text: (actions.fromEditor ? "✓  Accept" : "⎘  Paste") + "  ↵"
        font.pixelSize: 12
        font.weight: Font.DemiBold
        Layout.rightMargin: 14
        Layout.topMargin: 8
        Layout.bottomMargin: 8
        contentItem: Text {
            text: paste.text
            font: paste.font
            color: "#000000"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 8
            color: actions.accent
        }
        onClicked: actions.pasteClicked()
    }
}
