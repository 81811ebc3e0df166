import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts

// One agent's switch in the status menu.
RowLayout {
    id: row

    required property string agentId
    required property string name
    required property bool agentVisible
    signal changed(bool visible)

    objectName: "agentRow_" + agentId
    spacing: 12

    Label {
        Layout.fillWidth: true
        text: row.name
        font.pixelSize: 14
    }
    ToggleSwitch {
        id: toggle
        objectName: "agentSwitch"
        checked: row.agentVisible
        onToggled: row.changed(checked)
    }
    // A tap breaks the binding; the controller's value (the host's) stays what is shown.
    onAgentVisibleChanged: toggle.checked = agentVisible
}
