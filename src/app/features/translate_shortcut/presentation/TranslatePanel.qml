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
    readonly property int mode: panel.controller.mode
    readonly property int status: panel.controller.status
    readonly property bool rewrite: mode === TranslateShortcutController.Rewrite
    readonly property color accent: panel.controller.look.accent
    readonly property alias card: card
    readonly property alias body: body
    readonly property alias toneField: toneField
    property bool frameReportScheduled: false
    property real targetCardWidth: panel.controller.wide ? 960 : 460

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
        panel.controller.reportCardFrame(origin.x, origin.y, card.width, card.height)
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
        function onScrollBodyRequested(delta) { panel.scrollBody(delta) }
        function onPanelWillShow() { aura.rim.prepare() }
    }

    Component.onCompleted: Qt.callLater(panel.focusPanel) // qmllint disable type

    Keys.onPressed: event => {
        event.accepted = panel.controller.handleQtKey(event.key, event.isAutoRepeat,
                                                      toneField.activeFocus)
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
                    look: panel.controller.look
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
                            model: panel.controller.tones
                            delegate: ToneChip {
                                objectName: "toneChip"
                                required property int index
                                required property string label
                                required property bool selected
                                text: label
                                highlighted: selected
                                // qmllint disable unqualified
                                onClicked: panel.controller.selectOfferedTone(index)
                                // qmllint enable unqualified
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
                            if (panel.controller.selectCustomTone(text))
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
                    fromEditor: panel.controller.source === TranslateShortcutController.Editor
                    onCopyClicked: panel.controller.copy()
                    onPasteClicked: panel.controller.paste()
                }
            }
        }
    }

    // The bodies and the tone chips reach the panel through the context: Qt 6.4's Loader cannot
    // create a component bound to its file, so the linter cannot follow those lookups.
    // qmllint disable unqualified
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
                text: panel.controller.look.workingText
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
                text: panel.controller.errorMessage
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
            text: panel.controller.look.emptyText
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 14
        }
    }

    Component {
        id: resultBody
        ResultBody {
            objectName: "resultBody"
            accent: panel.accent
            resultLabel: panel.controller.look.resultLabel
            original: panel.controller.original
            showOriginal: panel.controller.hasOriginal
            paragraphs: panel.controller.outputParagraphs
            sideBySide: panel.controller.wide && panel.controller.hasOriginal
        }
    }
}
