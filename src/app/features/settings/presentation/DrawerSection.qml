import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts

// One titled card of rows; the title shown in upper case, an optional action in its title line.
Rectangle {
    id: section

    required property string icon
    required property string title
    property string actionText: ""
    signal actionTriggered()
    default property alias rows: body.data

    implicitHeight: layout.implicitHeight + 28
    radius: 12
    color: "#1E1E32"
    border.color: "#2E2E4A"

    ColumnLayout {
        id: layout
        anchors.fill: parent
        anchors.margins: 14
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                text: section.icon
                color: "#A78BFA"
                font.pixelSize: 16
            }
            Text {
                Layout.fillWidth: true
                text: section.title.toUpperCase()
                color: "#A78BFA"
                font.pixelSize: 12
                font.weight: Font.Bold
                font.letterSpacing: 1.2
            }
            Button {
                objectName: "sectionAction"
                visible: section.actionText !== ""
                text: section.actionText
                flat: true
                font.pixelSize: 12
                Material.foreground: "#F87171"
                onClicked: section.actionTriggered()
            }
        }

        ColumnLayout {
            id: body
            Layout.fillWidth: true
            spacing: 12
        }
    }
}
