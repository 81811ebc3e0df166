import QtQuick
import QtQuick.Controls.Material
import Zorvik

// The panel's header: badge, title, the number of listed entries and the update badge (a press
// there drags the window), then the version and the close button.
Item {
    id: header

    required property int count

    signal dragStarted()
    signal closeClicked()

    implicitHeight: 36

    Row {
        id: title
        spacing: 10
        anchors.verticalCenter: parent.verticalCenter

        Rectangle {
            width: 32
            height: 32
            radius: 9
            color: Qt.rgba(0.71, 0.15, 0.97, 0.22)
            border.color: Qt.rgba(0.71, 0.15, 0.97, 0.55)
            Text {
                anchors.centerIn: parent
                text: "▦"
                color: "#D9A6FF"
                font.pixelSize: 18
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Clipboard history"
            color: "#E6E9F0"
            font.family: "MontserratAlternates"
            font.pixelSize: 17
            font.weight: Font.DemiBold
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: countText.implicitWidth + 16
            height: 22
            radius: 11
            color: Qt.rgba(1, 1, 1, 0.08)
            Text {
                id: countText
                anchors.centerIn: parent
                text: header.count
                color: "#C0C4D0"
                font.family: "DejaVu Sans Mono"
                font.pixelSize: 12
            }
        }
        UpdateBadge {
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    MouseArea {
        anchors.fill: title
        onPressed: header.dragStarted()
    }

    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        AppVersionLabel {
            fontSize: 10
            anchors.verticalCenter: parent.verticalCenter
        }
        RoundButton {
            id: closeButton
            anchors.verticalCenter: parent.verticalCenter
            width: 30
            height: 30
            flat: true
            padding: 0
            focusPolicy: Qt.NoFocus
            text: "✕"
            font.pixelSize: 13
            ToolTip.visible: hovered
            ToolTip.text: "Close (Esc)"
            onClicked: header.closeClicked()
        }
    }
}
