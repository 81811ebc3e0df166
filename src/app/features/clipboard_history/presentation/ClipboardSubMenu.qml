pragma ComponentBehavior: Bound

import QtQuick
import Zorvik

// The actions of the selected entry under its card, behind a thin accent bar; the highlighted
// row is filled, bold and shifted right.
Item {
    id: menu

    required property var actions
    required property int highlighted
    required property color accent

    signal actionTapped(int action)

    implicitHeight: rows.implicitHeight + 12

    Rectangle {
        x: 22
        y: 4
        width: 2
        height: rows.implicitHeight
        radius: 1
        color: menu.accent
        opacity: 0.6
    }

    Column {
        id: rows
        x: 34
        y: 4
        width: menu.width - 42
        spacing: 4

        Repeater {
            model: menu.actions

            Item {
                id: option

                required property int index
                required property var modelData
                readonly property bool current: index === menu.highlighted

                width: rows.width
                height: 34

                Rectangle {
                    x: option.current ? 8 : 0
                    width: parent.width - 8
                    height: parent.height
                    radius: 9
                    color: option.current ? Qt.rgba(0.71, 0.15, 0.97, 0.22) : "transparent"
                    border.width: option.current ? 1 : 0
                    border.color: menu.accent
                    Behavior on x { NumberAnimation { duration: 150 } }
                    Behavior on color { ColorAnimation { duration: 150 } }

                    Text {
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        text: option.modelData.label
                        color: "#E6E9F0"
                        font.family: "MontserratAlternates"
                        font.pixelSize: 13
                        font.bold: option.current
                    }
                    Rectangle {
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(26, capText.implicitWidth + 12)
                        height: 22
                        radius: 6
                        color: option.current ? menu.accent : Qt.rgba(1, 1, 1, 0.08)
                        Text {
                            id: capText
                            anchors.centerIn: parent
                            text: option.modelData.keyCap
                            color: "#F2F2F7"
                            font.family: "DejaVu Sans Mono"
                            font.pixelSize: 11
                        }
                    }
                    TapHandler {
                        onTapped: menu.actionTapped(option.modelData.action)
                    }
                }
            }
        }
    }
}
