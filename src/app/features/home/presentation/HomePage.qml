import QtQuick
import QtQuick.Controls.Material

Item {
    Label {
        anchors.centerIn: parent
        text: "Zorvik"
        font.pixelSize: 28
        opacity: 0.6
    }
}
