import QtQuick
import QtQuick.Controls.Material

// A switch drawn without the style's shadow effect, which the software renderer cannot draw
// (its handle would vanish).
Switch {
    id: control

    indicator: Rectangle {
        implicitWidth: 40
        implicitHeight: 22
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: height / 2
        color: control.checked ? "#8B5CF6" : "#3A3A55"
        border.color: control.checked ? "#A78BFA" : "#4A4A66"

        Rectangle {
            x: control.checked ? parent.width - width - 3 : 3
            y: 3
            width: parent.height - 6
            height: width
            radius: width / 2
            color: "white"
            Behavior on x { NumberAnimation { duration: 120 } }
        }
    }
}
