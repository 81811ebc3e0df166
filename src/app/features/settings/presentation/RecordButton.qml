import QtQuick
import QtQuick.Controls.Material

// Record / Retry / Cancel: enabled destructive buttons are red, other enabled ones purple.
AbstractButton {
    id: button

    required property string label
    property bool destructive: false

    implicitWidth: Math.max(78, implicitContentWidth + 24)
    implicitHeight: 30
    hoverEnabled: true
    opacity: enabled ? 1 : 0.4

    background: Rectangle {
        radius: 15
        color: button.destructive ? "#EF4444" : "#8B5CF6"
        opacity: button.down ? 0.7 : (button.hovered ? 0.9 : 0.8)
    }
    contentItem: Text {
        text: button.label
        color: "white"
        font.pixelSize: 13
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
