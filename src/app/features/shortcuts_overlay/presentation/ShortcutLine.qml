pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zorvik

// One shortcut of the overlay: its keys as caps (or syntax chips), then its label.
RowLayout {
    id: line

    // The caps (or chips) and what they do.
    required property var keys
    required property string label
    required property bool isSyntax
    property real capHeight: 28
    // Footer rows sit side by side: only a small gap before the label.
    property bool compact: false

    spacing: compact ? 6 : 14

    Flow {
        Layout.preferredWidth: line.compact ? implicitWidth : 230
        Layout.alignment: Qt.AlignVCenter
        spacing: 4
        Repeater {
            model: line.keys
            Item {
                id: key
                required property string modelData
                implicitWidth: line.isSyntax ? chip.implicitWidth : cap.implicitWidth
                implicitHeight: line.isSyntax ? chip.implicitHeight : cap.implicitHeight
                KeyboardKey {
                    id: cap
                    visible: !line.isSyntax
                    label: key.modelData
                    keyWidth: KeyCaps.overlayWidth(label)
                    keyHeight: line.capHeight
                }
                Rectangle {
                    id: chip
                    visible: line.isSyntax
                    implicitWidth: chipText.implicitWidth + 16
                    implicitHeight: line.capHeight
                    width: implicitWidth
                    height: implicitHeight
                    radius: 6
                    color: Qt.rgba(0.37, 0.65, 0.98, 0.14)
                    border.color: Qt.rgba(0.37, 0.65, 0.98, 0.4)
                    Text {
                        id: chipText
                        anchors.centerIn: parent
                        text: key.modelData
                        color: "#93C5FD"
                        font.family: "DejaVu Sans Mono"
                        font.pixelSize: 12
                    }
                }
            }
        }
    }
    Label {
        Layout.fillWidth: !line.compact
        text: line.label
        font.pixelSize: line.compact ? 12 : 14
        opacity: line.compact ? 0.75 : 1
        wrapMode: Text.WordWrap
    }
}
