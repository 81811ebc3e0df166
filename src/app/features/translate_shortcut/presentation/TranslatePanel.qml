import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Zorvik

// The translate panel's one screen: a card with the running translation, correction or
// rewrite, its result and actions, and for rewrites the bar of tones. The host draws the window
// and a backdrop behind the card, whose rectangle this screen reports.
FocusScope {
    id: panel

    readonly property var controller: TranslateShortcutController
    readonly property int mode: controller.mode
    readonly property int status: controller.status
    readonly property bool rewrite: mode === TranslateShortcutController.Rewrite
    readonly property color accent: rewrite ? "#F59E0B"
                                   : mode === TranslateShortcutController.Spelling ? "#D16BFF" : "#60A5FA"
    readonly property alias card: card
    readonly property alias body: body
    readonly property alias toneField: toneField
    property bool frameReportScheduled: false
    property real targetCardWidth: controller.wide ? 960 : 460

    focus: true
    objectName: "TranslatePanel"

    function scheduleCardFrameReport() {
        if (frameReportScheduled)
            return
        frameReportScheduled = true
        if (Window.window)
            Window.window.update()
    }

    function reportCardFrame() {
        if (card.width <= 0 || card.height <= 0)
            return
        const origin = card.mapToItem(panel, 0, 0)
        controller.reportCardFrame(origin.x, origin.y, card.width, card.height)
    }

    // Takes the keys back from the custom tone field.
    function focusPanel() {
        toneField.focus = false
        panel.forceActiveFocus()
    }

    function scrollBody(delta) {
        const maximum = Math.max(0, body.contentHeight - body.height)
        if (maximum <= 0)
            return
        scroll.to = Math.min(maximum, Math.max(0, body.contentY + delta))
        scroll.restart()
    }

    Connections {
        target: panel.Window.window
        enabled: panel.frameReportScheduled
        function onFrameSwapped() {
            panel.frameReportScheduled = false
            panel.reportCardFrame()
        }
    }

    Connections {
        target: panel.controller
        function onFocusRequested() {
            panel.focusPanel()
            panel.reportCardFrame()
        }
    }

    Component.onCompleted: Qt.callLater(panel.focusPanel)

    Keys.onPressed: event => {
        const typing = toneField.activeFocus
        if (!typing && (event.key === Qt.Key_Down || event.key === Qt.Key_Up)) {
            panel.scrollBody(event.key === Qt.Key_Down ? 56 : -56)
            event.accepted = true
            return
        }
        if (event.isAutoRepeat)
            return
        if (event.key === Qt.Key_Escape) {
            controller.dismiss()
            event.accepted = true
            return
        }
        if (typing || panel.status !== TranslateShortcutController.Result)
            return
        if (event.key === Qt.Key_C) {
            controller.copy()
            event.accepted = true
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            controller.paste()
            event.accepted = true
        }
    }

    NumberAnimation {
        id: scroll
        target: body
        property: "contentY"
        duration: 90
        easing.type: Easing.OutQuad
    }

    AiAuraContainer {
        id: aura
        anchors.centerIn: parent
        width: card.width + 2 * rimWidth
        height: card.height + 2 * rimWidth
        cornerRadius: 16

        Rectangle {
            id: card

            property real animatedWidth: panel.targetCardWidth
            Behavior on animatedWidth {
                NumberAnimation { duration: 280; easing.type: Easing.OutCubic }
            }
            onAnimatedWidthChanged: panel.scheduleCardFrameReport()
            onHeightChanged: panel.scheduleCardFrameReport()
            onXChanged: panel.scheduleCardFrameReport()
            onYChanged: panel.scheduleCardFrameReport()

            width: Math.max(320, Math.min(animatedWidth, panel.width - 100))
            height: Math.min(content.implicitHeight, panel.height - 100)
            radius: panel.controller.cardCornerRadius
            color: Qt.rgba(1, 1, 1, 0.05)
            border.color: Qt.rgba(1, 1, 1, 0.12)
            border.width: 1
            clip: true

            ColumnLayout {
                id: content
                anchors.fill: parent
                spacing: 0

                PanelHeader {
                    Layout.fillWidth: true
                    mode: panel.mode
                    accent: panel.accent
                }
                PanelDivider {}

                RowLayout {
                    id: toneBar
                    visible: panel.rewrite
                    Layout.fillWidth: true
                    Layout.margins: 12
                    spacing: 6

                    Flow {
                        Layout.fillWidth: true
                        spacing: 6
                        Repeater {
                            model: controller.tones
                            delegate: ToneChip {
                                objectName: "toneChip"
                                required property int index
                                required property string label
                                required property bool selected
                                text: label
                                highlighted: selected
                                onClicked: controller.selectOfferedTone(index)
                            }
                        }
                    }
                    TextField {
                        id: toneField
                        objectName: "RewriteToneField"
                        Layout.preferredWidth: 150
                        placeholderText: "Custom tone…"
                        font.pixelSize: 12
                        // Handled here: the field would pass Enter on to the panel, which pastes.
                        Keys.onReturnPressed: event => submit(event)
                        Keys.onEnterPressed: event => submit(event)
                        function submit(event) {
                            event.accepted = true
                            if (controller.selectCustomTone(text))
                                panel.focusPanel()
                        }
                    }
                }
                PanelDivider { visible: toneBar.visible }

                Flickable {
                    id: body
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.min(contentHeight, 330)
                    Layout.fillHeight: true
                    contentHeight: bodyContent.implicitHeight
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {}

                    Loader {
                        id: bodyContent
                        width: body.width
                        sourceComponent: panel.status === TranslateShortcutController.Result ? resultBody
                                       : panel.status === TranslateShortcutController.Error ? errorBody
                                       : panel.status === TranslateShortcutController.Empty ? emptyBody
                                                                                           : loadingBody
                    }
                }

                PanelDivider { visible: panel.status === TranslateShortcutController.Result }
                PanelActions {
                    visible: panel.status === TranslateShortcutController.Result
                    Layout.fillWidth: true
                    accent: panel.accent
                    fromEditor: controller.source === TranslateShortcutController.Editor
                    onCopyClicked: controller.copy()
                    onPasteClicked: controller.paste()
                }
            }
        }
    }

    Component {
        id: loadingBody
        RowLayout {
            objectName: "loadingBody"
            spacing: 10
            BusyIndicator {
                Layout.leftMargin: 18
                Layout.topMargin: 14
                Layout.bottomMargin: 14
                implicitWidth: 22
                implicitHeight: 22
                Material.accent: panel.accent
            }
            Label {
                text: panel.rewrite ? "Improving…"
                    : panel.mode === TranslateShortcutController.Spelling ? "Correcting…" : "Translating…"
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 14
            }
        }
    }

    Component {
        id: errorBody
        RowLayout {
            objectName: "errorBody"
            spacing: 10
            Label {
                Layout.leftMargin: 18
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 14
                text: "⚠"
                color: "#F87171"
                font.pixelSize: 18
            }
            Label {
                Layout.fillWidth: true
                Layout.margins: 14
                text: controller.errorMessage
                wrapMode: Text.Wrap
                color: "#FCA5A5"
                font.pixelSize: 14
            }
        }
    }

    Component {
        id: emptyBody
        Label {
            objectName: "emptyBody"
            padding: 18
            text: panel.rewrite ? "Nothing to improve"
                : panel.mode === TranslateShortcutController.Spelling ? "Nothing to correct" : "Nothing to translate"
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 14
        }
    }

    Component {
        id: resultBody
        ResultBody {
            objectName: "resultBody"
            accent: panel.accent
            mode: panel.mode
            original: controller.original
            showOriginal: controller.hasOriginal
            paragraphs: controller.outputParagraphs
            sideBySide: controller.wide && controller.hasOriginal
        }
    }
}
