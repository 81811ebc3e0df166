import QtQuick
import Zorvik

// "Update: v<version>" in the system green while the host knows of a newer version; takes no
// space otherwise. A tap asks the host for its update check.
Rectangle {
    id: badge

    readonly property string label: UpdateBadgeController.badgeText

    visible: label.length > 0
    implicitWidth: visible ? row.implicitWidth + 16 : 0
    implicitHeight: visible ? 22 : 0
    radius: height / 2
    color: "#34C759"

    // Built while an update is offered: the texts are laid out only then.
    Loader {
        id: row
        anchors.centerIn: parent
        active: badge.visible
        sourceComponent: Row {
            spacing: 4

            Text {
                text: "↑"
                color: "white"
                font.pixelSize: 12
                font.bold: true
            }
            Text {
                text: UpdateBadgeController.badgeText
                color: "white"
                font.pixelSize: 12
                font.weight: Font.DemiBold
                textFormat: Text.PlainText
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: UpdateBadgeController.openUpdateDialog()
    }
}
