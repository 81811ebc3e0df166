import QtQuick
import QtQuick.Controls.Material

// The round "Restore default" icon button of a shortcut row.
ToolButton {
    text: "↺"
    font.pixelSize: 18
    implicitWidth: 34
    implicitHeight: 34
    opacity: enabled ? 1 : 0.3
    ToolTip.visible: hovered
    ToolTip.text: "Restore default"
}
