import QtQuick
import QtQuick.Layouts

// A thin line between the parts of the card.
Rectangle {
    Layout.fillWidth: true
    implicitHeight: 1
    color: Qt.rgba(1, 1, 1, 0.08)
}
