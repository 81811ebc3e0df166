import QtQuick

// "Press ⌘Q again to Quit" over the dimmed window.
Rectangle {
    color: Qt.rgba(0, 0, 0, 0.25)

    Rectangle {
        anchors.centerIn: parent
        width: label.implicitWidth + 64
        height: label.implicitHeight + 40
        radius: 16
        color: Qt.rgba(0.5, 0.5, 0.5, 0.35)
        border.width: 2
        border.color: Qt.rgba(1, 0, 0, 0.5)

        Text {
            id: label
            anchors.centerIn: parent
            text: "Press ⌘Q again to Quit"
            color: "white"
            font.pixelSize: 32
            font.bold: true
        }
    }
}
