pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zorvik

// The keyboard shortcuts help: three tabs, the user's own combinations, driven by keys.
Item {
    id: overlay

    // Close button and Escape.
    signal dismissed()
    // What the blurred backdrop shows.
    property Item blurSource: null
    // From the opener.
    required property KeyLayers keyLayers
    required property MenuChannelRouter menuChannel
    required property SettingsShortcut settingsShortcut

    objectName: "shortcutsOverlay"

    ShortcutsOverlayState {
        id: overlayState
        keyLayers: overlay.keyLayers
        menuChannel: overlay.menuChannel
        settingsShortcut: overlay.settingsShortcut
        onCloseRequested: overlay.dismissed()
        onScrollRequested: pixels => {
            const target = Math.max(0, Math.min(content.contentHeight - content.height,
                                                content.contentY + pixels))
            if (target !== content.contentY) {
                scrollAnimation.to = target
                scrollAnimation.restart()
            }
        }
        onScrollToTopRequested: {
            scrollAnimation.stop()
            content.contentY = 0
        }
    }

    BorrowedFocus {
        item: panel
    }

    // A blur of the window beneath: drawn from a small copy, scaled up smoothly.
    ShaderEffectSource {
        anchors.fill: parent
        visible: overlay.blurSource !== null
        sourceItem: overlay.blurSource
        textureSize.width: Math.max(1, width / 10)
        textureSize.height: Math.max(1, height / 10)
        smooth: true
        live: true
    }
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0.04, 0.04, 0.09, 0.72)
    }
    MouseArea {
        anchors.fill: parent
    }

    FocusScope {
        id: panel
        objectName: "shortcutsPanel"
        anchors.centerIn: parent
        width: Math.min(720, overlay.width - 40)
        height: Math.min(640, overlay.height - 40)

        Rectangle {
            anchors.fill: parent
            radius: 18
            color: Qt.rgba(0.09, 0.09, 0.17, 0.92)
            border.color: Qt.rgba(1, 1, 1, 0.12)
        }

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 20
            spacing: 14

            RowLayout {
                Layout.fillWidth: true
                Label {
                    Layout.fillWidth: true
                    text: "Keyboard Shortcuts"
                    font.pixelSize: 20
                    font.weight: Font.Bold
                }
                ToolButton {
                    objectName: "overlayCloseButton"
                    text: "✕"
                    font.pixelSize: 16
                    ToolTip.visible: hovered
                    ToolTip.text: "Close (Esc)"
                    onClicked: overlay.dismissed()
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                Repeater {
                    model: overlayState.tabs
                    AbstractButton {
                        id: tabButton
                        required property string tabTitle
                        required property string tabIcon
                        required property int index
                        readonly property bool selected: overlayState.selectedTab === index
                        objectName: "tab" + (index + 1)
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        implicitHeight: 40
                        onClicked: overlayState.selectedTab = index
                        background: Rectangle {
                            radius: 10
                            color: tabButton.selected ? "#7C3AED" : Qt.rgba(1, 1, 1, 0.06)
                            border.color: tabButton.selected ? "#A78BFA" : Qt.rgba(1, 1, 1, 0.1)
                            Behavior on color { ColorAnimation { duration: 140 } }
                        }
                        contentItem: RowLayout {
                            spacing: 8
                            Item { Layout.fillWidth: true }
                            Rectangle {
                                implicitWidth: 20
                                implicitHeight: 20
                                radius: 10
                                color: Qt.rgba(1, 1, 1, 0.16)
                                Text {
                                    anchors.centerIn: parent
                                    text: tabButton.index + 1
                                    color: "white"
                                    font.pixelSize: 11
                                    font.weight: Font.Bold
                                }
                            }
                            Text {
                                text: tabButton.tabIcon
                                color: "white"
                                font.pixelSize: 15
                            }
                            Text {
                                text: tabButton.tabTitle
                                color: "white"
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                            }
                            Item { Layout.fillWidth: true }
                        }
                    }
                }
            }

            Flickable {
                id: content
                objectName: "overlayContent"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentWidth: width
                contentHeight: column.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                NumberAnimation {
                    id: scrollAnimation
                    target: content
                    property: "contentY"
                    duration: 120
                    easing.type: Easing.OutQuad
                }

                ColumnLayout {
                    id: column
                    width: content.width - 12
                    spacing: 8

                    Repeater {
                        model: overlayState.rows
                        ColumnLayout {
                            id: row
                            required property string sectionTitle
                            required property bool opensSection
                            required property var keys
                            required property string label
                            required property bool isSyntax
                            Layout.fillWidth: true
                            spacing: 8

                            Text {
                                visible: row.opensSection && row.sectionTitle !== ""
                                Layout.topMargin: 8
                                text: row.sectionTitle
                                color: "#A78BFA"
                                font.pixelSize: 11
                                font.weight: Font.Bold
                                font.letterSpacing: 1.4
                            }
                            Item {
                                visible: row.opensSection && row.sectionTitle === ""
                                implicitHeight: 4
                            }
                            ShortcutLine {
                                Layout.fillWidth: true
                                keys: row.keys
                                label: row.label
                                isSyntax: row.isSyntax
                                capHeight: 28
                            }
                        }
                    }

                    Rectangle {
                        objectName: "overlayExample"
                        visible: overlayState.exampleTitle !== ""
                        Layout.fillWidth: true
                        Layout.topMargin: 10
                        implicitHeight: exampleColumn.implicitHeight + 24
                        radius: 10
                        color: Qt.rgba(1, 1, 1, 0.04)
                        border.color: Qt.rgba(1, 1, 1, 0.12)
                        ColumnLayout {
                            id: exampleColumn
                            anchors.fill: parent
                            anchors.margins: 12
                            spacing: 6
                            Label {
                                text: overlayState.exampleTitle
                                font.pixelSize: 13
                                font.weight: Font.DemiBold
                            }
                            Label {
                                Layout.fillWidth: true
                                text: overlayState.exampleCode
                                color: "#60A5FA"
                                font.family: "DejaVu Sans Mono"
                                font.pixelSize: 13
                                wrapMode: Text.WrapAnywhere
                            }
                            Label {
                                Layout.fillWidth: true
                                text: overlayState.exampleText
                                font.pixelSize: 12
                                opacity: 0.7
                                wrapMode: Text.WordWrap
                            }
                        }
                    }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: Qt.rgba(1, 1, 1, 0.12)
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Flow {
                    objectName: "overlayFooter"
                    Layout.fillWidth: true
                    spacing: 14
                    Repeater {
                        model: overlayState.footer
                        ShortcutLine {
                            compact: true
                            capHeight: 26
                        }
                    }
                }
                Button {
                    objectName: "customizeShortcuts"
                    text: "Customize shortcuts…"
                    flat: true
                    font.pixelSize: 12
                    Material.foreground: "#A78BFA"
                    onClicked: {
                        KeyboardEvents.closeShortcutsOverlay()
                        KeyboardEvents.openSettings()
                    }
                }
            }

            Label {
                Layout.alignment: Qt.AlignHCenter
                text: "← →  or  Tab  switch tab   •   1 · 2 · 3  jump   •   ↑ ↓  scroll   •   Esc  close"
                font.pixelSize: 11
                opacity: 0.55
            }
        }
    }
}
