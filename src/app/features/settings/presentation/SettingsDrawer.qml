import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zorvik

// The settings drawer: slides in from the right edge over a dimmed backdrop.
Item {
    id: drawer

    // Once, after the closing animation.
    signal closed()
    // 0 hidden, 1 open.
    property real t: 0
    // From the opener, which readied the controllers just before.
    required property KeyLayers keyLayers
    // Only then has the drawer a "Privacy" section.
    required property bool hasPrivacy

    objectName: "settingsDrawer"

    SettingsDrawerState {
        id: drawerState
        settings: SettingsController
        localShortcuts: LocalShortcutsController
        keyLayers: drawer.keyLayers
        onClosingStarted: {
            openAnimation.stop()
            closeAnimation.start()
        }
        onClosed: drawer.closed()
    }

    BorrowedFocus {
        item: panel
        wanted: !drawerState.closing
    }

    NumberAnimation {
        id: openAnimation
        target: drawer
        property: "t"
        to: 1
        duration: 260
        easing.type: Easing.OutCubic
        running: true
    }
    NumberAnimation {
        id: closeAnimation
        target: drawer
        property: "t"
        to: 0
        duration: 200
        easing.type: Easing.InCubic
        onFinished: drawerState.finishClose()
    }

    Rectangle {
        objectName: "drawerBackdrop"
        anchors.fill: parent
        color: "black"
        opacity: 0.45 * drawer.t
        MouseArea {
            anchors.fill: parent
            onClicked: drawerState.close()
        }
    }

    FocusScope {
        id: panel
        objectName: "drawerPanel"
        width: 440
        height: parent.height
        x: drawer.width - width + width * (1 - drawer.t)

        Rectangle {
            anchors.fill: parent
            color: "#15152A"
            border.color: "#2A2A44"
        }
        // Clicks on the panel stay on the panel.
        MouseArea {
            anchors.fill: parent
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 18
                spacing: 12
                Text {
                    text: "⚙"
                    color: "#A78BFA"
                    font.pixelSize: 26
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        text: "Settings"
                        font.pixelSize: 20
                        font.weight: Font.Bold
                    }
                    Label {
                        text: "Shortcuts, AI agents & privacy"
                        font.pixelSize: 12
                        opacity: 0.6
                    }
                }
                Item { Layout.fillWidth: true }
                ToolButton {
                    objectName: "drawerCloseButton"
                    text: "✕"
                    font.pixelSize: 16
                    ToolTip.visible: hovered
                    ToolTip.text: "Close (Esc)"
                    onClicked: drawerState.close()
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: "#2A2A44"
            }

            BusyIndicator {
                objectName: "drawerProgress"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 40
                visible: SettingsController.loading && !SettingsController.hasRows
                running: visible
            }

            ScrollView {
                id: body
                objectName: "drawerBody"
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: !(SettingsController.loading && !SettingsController.hasRows)
                contentWidth: availableWidth
                clip: true

                ColumnLayout {
                    width: body.availableWidth
                    spacing: 16

                    Item { implicitHeight: 2 }

                    Label {
                        objectName: "drawerError"
                        Layout.fillWidth: true
                        Layout.leftMargin: 18
                        Layout.rightMargin: 18
                        visible: SettingsController.errorMessage !== ""
                        text: SettingsController.errorMessage
                        color: "#F87171"
                        font.pixelSize: 12
                        wrapMode: Text.WordWrap
                    }

                    DrawerSection {
                        objectName: "keyboardSection"
                        Layout.fillWidth: true
                        Layout.leftMargin: 18
                        Layout.rightMargin: 18
                        icon: "⌨"
                        title: "Keyboard Shortcuts"
                        actionText: "Restore all"
                        onActionTriggered: drawerState.restoreAll()

                        Repeater {
                            model: SettingsController.rows
                            HotkeyRow {
                                Layout.fillWidth: true
                            }
                        }
                        LocalShortcutRow {
                            Layout.fillWidth: true
                        }
                    }

                    DrawerSection {
                        objectName: "agentsSection"
                        Layout.fillWidth: true
                        Layout.leftMargin: 18
                        Layout.rightMargin: 18
                        icon: "✦"
                        title: "AI Agents"

                        Repeater {
                            model: AgentsVisibilityController.agents
                            AgentVisibilityRow {
                                Layout.fillWidth: true
                                onChanged: visible => AgentsVisibilityController.change(agentId,
                                                                                        visible)
                            }
                        }
                    }

                    Loader {
                        objectName: "privacySection"
                        Layout.fillWidth: true
                        Layout.leftMargin: 18
                        Layout.rightMargin: 18
                        active: drawer.hasPrivacy
                        visible: active
                        sourceComponent: DrawerSection {
                            icon: "⚑"
                            title: "Privacy"
                            TelemetryToggleRow {
                                Layout.fillWidth: true
                            }
                        }
                    }

                    Item { implicitHeight: 8 }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: "#2A2A44"
            }

            RowLayout {
                objectName: "drawerFooter"
                Layout.fillWidth: true
                Layout.margins: 14
                spacing: 8
                HotkeyChips {
                    display: LocalShortcutsController.display
                    capHeight: 24
                }
                Label {
                    text: "toggle"
                    font.pixelSize: 12
                    opacity: 0.6
                }
                Item { implicitWidth: 12 }
                KeyboardKey {
                    label: "Esc"
                    keyWidth: 44
                    keyHeight: 24
                }
                Label {
                    text: "close"
                    font.pixelSize: 12
                    opacity: 0.6
                }
                Item { Layout.fillWidth: true }
            }
        }
    }
}
