import QtQuick
import QtQuick.Controls.Material
import Zorvik

// The note editor: hints and the model's download state in the middle, the composer at the
// bottom.
Item {
    id: page

    Column {
        id: middle
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -composer.height / 2
        spacing: 16
        scale: 0.8
        Component.onCompleted: scale = 1
        Behavior on scale { NumberAnimation { duration: 800; easing.type: Easing.OutCubic } }

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: hint.implicitWidth + 32
            height: hint.implicitHeight + 24
            radius: 10
            color: "transparent"
            border.color: Qt.rgba(1, 1, 1, 0.2)
            Row {
                id: hint
                anchors.centerIn: parent
                spacing: 8
                KeyboardKey { label: "⌘"; keyWidth: 50; keyHeight: 45 }
                KeyboardKey { label: "/"; keyWidth: 45; keyHeight: 45 }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "To show/hide shortcuts menu."
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 15
                }
            }
        }

        UpdateBadge {
            anchors.horizontalCenter: parent.horizontalCenter
        }

        // The banners are built while they show: their texts are laid out only then.
        Loader {
            anchors.horizontalCenter: parent.horizontalCenter
            active: AiAssistController.downloadFailed && !AiAssistController.downloading
            visible: active
            sourceComponent: AiDownloadFailedBanner {
                onTapped: AiAssistController.retryModelDownload()
            }
        }

        Loader {
            anchors.horizontalCenter: parent.horizontalCenter
            active: AiAssistController.downloading && !AiAssistController.modelReady
            visible: active
            sourceComponent: downloadBanner
        }
    }

    Component {
        id: downloadBanner
        Rectangle {
            width: 420
            height: download.implicitHeight + 24
            radius: 10
            color: Qt.rgba(1, 1, 1, 0.06)
            Column {
                id: download
                anchors.centerIn: parent
                width: parent.width - 32
                spacing: 8
                Text {
                    text: "⬇ " + AiAssistController.downloadText
                    color: "white"
                    font.pixelSize: 14
                }
                ProgressBar {
                    width: parent.width
                    height: 6
                    indeterminate: AiAssistController.downloadProgress < 0
                    value: Math.max(0, AiAssistController.downloadProgress) / 100
                }
                Text {
                    text: "You can keep using the app. AI activates when it finishes."
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 12
                }
            }
        }
    }

    Rectangle {
        id: composer
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        width: page.width / 2
        height: composerColumn.implicitHeight + (CreateNoteController.editing ? 8 : 0)
        radius: 12
        color: "transparent"
        border.width: CreateNoteController.editing ? 4 : 0
        border.color: "#9900E6"
        // All it holds lies inside it. Clipped, it is also left out of the hover check Qt makes
        // every frame while the pointer rests over the window, unless the pointer is over it.
        clip: true

        // Positioners and anchors, not Qt Quick Layouts: that module would cost the first frame
        // its plugin and library.
        Column {
            id: composerColumn
            anchors.fill: parent
            anchors.margins: CreateNoteController.editing ? 4 : 0

            Loader {
                active: CreateNoteController.editing
                visible: active
                x: 8
                width: parent.width - 16
                height: active ? implicitHeight + 16 : 0
                sourceComponent: Item {
                    implicitHeight: Math.max(editingTitle.implicitHeight, stopEditing.implicitHeight)
                    Text {
                        id: editingTitle
                        anchors.left: parent.left
                        anchors.right: stopEditing.left
                        anchors.rightMargin: 5
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Editing: " + CreateNoteController.editingTitle
                        color: "white"
                        elide: Text.ElideRight
                        font.pixelSize: 14
                    }
                    ToolButton {
                        id: stopEditing
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: "✕"
                        focusPolicy: Qt.NoFocus
                        onClicked: CreateNoteController.stopEditing()
                    }
                }
            }

            ScrollView {
                width: parent.width
                height: Math.min(Math.max(editor.implicitHeight, 2 * editor.font.pixelSize * 1.4 + 32),
                                 5 * editor.font.pixelSize * 1.4 + 32)
                StateTextArea {
                    id: editor
                    objectName: "noteEditor"
                    fieldState: CreateNoteController.textField
                    placeholderText: "Type a message"
                    wrapMode: TextEdit.Wrap
                    padding: 16
                    font.pixelSize: 16
                    focus: true
                    background: Rectangle {
                        radius: 8
                        color: editor.Material.dialogColor
                        border.color: editor.activeFocus ? editor.Material.accentColor : Qt.rgba(1, 1, 1, 0.3)
                    }
                    Component.onCompleted: forceActiveFocus()
                }
            }
        }
    }
}
