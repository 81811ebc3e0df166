import QtQuick

// "AI model download failed — tap to retry"; a tap anywhere on it retries.
Rectangle {
    id: banner

    signal tapped()

    implicitWidth: row.implicitWidth + 32
    implicitHeight: row.implicitHeight + 20
    radius: 10
    color: Qt.rgba(0.96, 0.26, 0.21, 0.18)
    border.color: Qt.rgba(0.96, 0.26, 0.21, 0.6)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        Text { text: "⚠"; color: "#ef5350"; font.pixelSize: 16 }
        Text { text: "AI model download failed — tap to retry"; color: "#ffcdd2"; font.pixelSize: 14 }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: banner.tapped()
    }
}
