import QtQuick
import QtQuick.Controls.Material

// One rewrite tone; the current one in the rewrite accent.
AbstractButton {
    id: chip

    property bool highlighted: false

    padding: 6
    leftPadding: 10
    rightPadding: 10
    font.pixelSize: 12

    contentItem: Text {
        text: chip.text
        font: chip.font
        color: chip.highlighted ? "#1A1A1A" : Qt.rgba(1, 1, 1, 0.8)
    }
    background: Rectangle {
        radius: height / 2
        color: chip.highlighted ? "#F59E0B" : Qt.rgba(1, 1, 1, chip.hovered ? 0.12 : 0.06)
        border.color: chip.highlighted ? "#F59E0B" : Qt.rgba(1, 1, 1, 0.14)
    }
}
