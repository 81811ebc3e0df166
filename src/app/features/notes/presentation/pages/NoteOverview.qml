import QtQuick
import QtQuick.Controls.Material
import Zorvik

// The focused note in full: title and buttons, the content as Markdown, date and tags.
Rectangle {
    id: overview

    function scrollBy(delta) {
        const top = scroller.originY
        const bottom = Math.max(top, scroller.originY + scroller.contentHeight - scroller.height)
        scroller.contentY = Math.max(top, Math.min(bottom, scroller.contentY + delta))
    }

    implicitHeight: header.height + scroller.contentHeight + footer.height + 64
    radius: 14
    color: Qt.lighter(Material.background, 1.3)
    border.width: 3
    border.color: "#2196F3"
    opacity: visible ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 300 } }

    // The card is content, not the window's background: a drag in its padding must not move
    // the window.
    MouseArea {
        anchors.fill: parent
        z: -1
    }

    Row {
        id: header
        x: 24
        y: 16
        width: parent.width - 48
        height: 48
        Text {
            width: parent.width - buttons.width
            anchors.verticalCenter: parent.verticalCenter
            text: NoteCardFocus.overviewTitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: "white"
            font.pixelSize: 28
            font.bold: true
        }
        Row {
            id: buttons
            anchors.verticalCenter: parent.verticalCenter
            ToolButton { text: "⤓"; focusPolicy: Qt.NoFocus; ToolTip.visible: hovered; ToolTip.text: "Export as .md (Cmd+E)"; onClicked: NoteCardFocus.exportFocusedNote() }
            ToolButton { text: "⧉"; focusPolicy: Qt.NoFocus; ToolTip.visible: hovered; ToolTip.text: "Copy note (Cmd+C)"; onClicked: NoteCardFocus.copyFocusedNoteContent() }
            ToolButton { text: "✕"; focusPolicy: Qt.NoFocus; ToolTip.visible: hovered; ToolTip.text: "Close (Cmd+Esc)"; onClicked: NoteCardFocus.closeOverview() }
        }
    }

    MarkdownView {
        id: scroller
        anchors.top: header.bottom
        anchors.topMargin: 8
        anchors.bottom: footer.top
        anchors.bottomMargin: 8
        x: 24
        width: parent.width - 48
        blocks: NoteCardFocus.overviewBlocks
        selection: NoteCardFocus.overviewSelection
        onLinkActivated: (link) => NoteCardFocus.openLink(link)
        Behavior on contentY { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
    }

    // One selection across the blocks: a drag selects, a click follows a link or clears, the
    // right button offers Copy.
    MouseArea {
        id: selecting
        objectName: "overviewSelectionArea"
        anchors.fill: scroller
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.IBeamCursor
        preventStealing: true
        property bool dragged: false
        readonly property var selection: NoteCardFocus.overviewSelection

        onPressed: (mouse) => {
            if (mouse.button === Qt.RightButton) {
                copyMenu.popup()
                return
            }
            dragged = false
            const at = scroller.hit(mouse.x, mouse.y)
            if (at)
                selection.start(at.block, at.position)
            else
                selection.clear()
        }
        onPositionChanged: (mouse) => {
            const at = scroller.hit(mouse.x, mouse.y)
            if (!at)
                return
            dragged = true
            selection.extendTo(at.block, at.position)
        }
        onReleased: (mouse) => {
            if (mouse.button !== Qt.LeftButton || dragged)
                return
            selection.clear()
            const at = scroller.hit(mouse.x, mouse.y)
            const link = at && at.edit ? at.edit.linkAt(at.x, at.y) : ""
            if (link !== "")
                NoteCardFocus.openLink(link)
        }
        onWheel: (wheel) => overview.scrollBy(-wheel.angleDelta.y)

        Menu {
            id: copyMenu
            Material.theme: Material.Dark
            // Drawn here: the style's elevated panel needs shader effects the software
            // renderer lacks.
            background: Rectangle {
                implicitWidth: 160
                color: "#2B2B38"
                radius: 6
                border.color: Qt.rgba(1, 1, 1, 0.15)
            }
            MenuItem {
                text: "Copy"
                enabled: selecting.selection.active
                onTriggered: NoteCardFocus.copyOverviewSelection()
            }
        }
    }

    Row {
        id: footer
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        x: 24
        width: parent.width - 48
        height: 28
        spacing: 12
        Text {
            visible: NoteCardFocus.overviewFullDate !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: "🕒 " + NoteCardFocus.overviewFullDate
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 13
        }
        ListView {
            width: parent.width - x - hint.width - 12
            height: parent.height
            orientation: ListView.Horizontal
            spacing: 6
            clip: true
            model: NoteCardFocus.overviewTags
            delegate: Rectangle {
                required property string modelData
                width: tag.implicitWidth + 16
                height: 24
                radius: 12
                color: Qt.rgba(0.13, 0.59, 0.95, 0.3)
                Text { id: tag; anchors.centerIn: parent; text: parent.modelData; textFormat: Text.PlainText; color: "#BBDEFB"; font.pixelSize: 12 }
            }
        }
        Text { id: hint; anchors.verticalCenter: parent.verticalCenter; text: "Cmd+Esc"; color: Qt.rgba(1, 1, 1, 0.4); font.pixelSize: 12 }
    }
}
