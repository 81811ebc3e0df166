import QtQuick
import QtQuick.Controls.Material
import Zorvik

// The search page: the field at the top and, below, the state of the search, the result grid
// or the overview of the focused note.
Item {
    id: page

    Rectangle {
        id: bar
        width: parent.width
        height: 64
        color: "transparent"
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Qt.rgba(1, 1, 1, 0.12) }

        Row {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 10
            Text { anchors.verticalCenter: parent.verticalCenter; text: "🔍"; color: "white"; font.pixelSize: 18 }
            StateTextField {
                id: search
                objectName: "searchField"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - x - tail.width - 10
                fieldState: SearchNotesController.searchField
                placeholderText: SearchNotesController.hintText
                font.pixelSize: 16
                focus: true
                Component.onCompleted: forceActiveFocus()
            }
            Row {
                id: tail
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: SearchNotesController.advancedMode
                    width: chip.implicitWidth + 16
                    height: chip.implicitHeight + 8
                    radius: height / 2
                    color: Qt.rgba(0.13, 0.59, 0.95, 0.35)
                    Text { id: chip; anchors.centerIn: parent; text: "Advanced"; color: "white"; font.pixelSize: 12 }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: SearchNotesController.foundText !== ""
                    text: SearchNotesController.foundText
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 13
                }
                ToolButton {
                    visible: SearchNotesController.hasQuery
                    text: "✕"
                    focusPolicy: Qt.NoFocus
                    ToolTip.visible: hovered
                    ToolTip.text: "Clear search"
                    onClicked: SearchNotesController.clearSearch()
                }
            }
        }
    }

    Item {
        id: body
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        BusyIndicator {
            anchors.centerIn: parent
            visible: NotesController.isLoading || (SearchNotesController.isSearching && !SearchNotesController.isInitialState)
            running: visible
        }

        Column {
            anchors.centerIn: parent
            spacing: 8
            visible: !NotesController.isLoading && SearchNotesController.isInitialState
            Text { anchors.horizontalCenter: parent.horizontalCenter; text: "🔍"; font.pixelSize: 48; color: Qt.rgba(1, 1, 1, 0.4) }
            Text { anchors.horizontalCenter: parent.horizontalCenter; text: "Start Searching"; color: "white"; font.pixelSize: 22; font.bold: true }
            Text { anchors.horizontalCenter: parent.horizontalCenter; text: "Type something in the search bar to find your notes"; color: Qt.rgba(1, 1, 1, 0.6); font.pixelSize: 14 }
            Text { anchors.horizontalCenter: parent.horizontalCenter; text: "Tip: Enable Advanced mode and type \"all\" to see everything"; color: Qt.rgba(1, 1, 1, 0.45); font.pixelSize: 13 }
        }

        Column {
            anchors.centerIn: parent
            spacing: 8
            visible: !NotesController.isLoading && !SearchNotesController.isInitialState
                     && !SearchNotesController.isSearching && SearchNotesController.results.count === 0
            Text { anchors.horizontalCenter: parent.horizontalCenter; text: "🚫"; font.pixelSize: 48; color: Qt.rgba(1, 1, 1, 0.4) }
            Text { anchors.horizontalCenter: parent.horizontalCenter; text: "No Results Found"; color: "white"; font.pixelSize: 22; font.bold: true }
            Text { anchors.horizontalCenter: parent.horizontalCenter; text: "Try adjusting your search query"; color: Qt.rgba(1, 1, 1, 0.6); font.pixelSize: 14 }
            Text { anchors.horizontalCenter: parent.horizontalCenter; text: "Press Cmd+K to create a new note"; color: Qt.rgba(1, 1, 1, 0.45); font.pixelSize: 13 }
        }

        GridView {
            id: grid
            objectName: "resultGrid"
            anchors.fill: parent
            anchors.margins: 16
            visible: !NotesController.isLoading && !SearchNotesController.isSearching
                     && SearchNotesController.results.count > 0 && !NoteCardFocus.overviewVisible
            clip: true
            cellWidth: 320 + 16
            cellHeight: 400 + 16
            // Only the cards on screen are built: each holds a laid-out note, and a row built
            // ahead of the scroll costs as much again as a row shown.
            cacheBuffer: 0
            model: SearchNotesController.results
            delegate: NoteWidget {}
            currentIndex: NoteCardFocus.focusedIndex
            onCurrentIndexChanged: if (currentIndex >= 0) positionViewAtIndex(currentIndex, GridView.Contain)
            Behavior on contentY { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
        }

        NoteOverview {
            id: overview
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            anchors.topMargin: 16
            width: Math.min(1200, parent.width - 32)
            height: Math.min(implicitHeight, page.height - 150)
            visible: NoteCardFocus.overviewVisible
        }
    }

    Connections {
        target: SearchNotesController
        function onScrollResultsRequested(delta) {
            const top = grid.originY
            const bottom = Math.max(top, grid.originY + grid.contentHeight - grid.height)
            grid.contentY = Math.max(top, Math.min(bottom, grid.contentY + delta))
        }
    }

    Connections {
        target: NoteCardFocus
        function onScrollOverviewRequested(delta) { overview.scrollBy(delta) }
    }

    // "Hold ⌘⌫ to Delete" while the hold runs.
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.4)
        opacity: NoteCardFocus.deleteOverlayVisible ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
        Rectangle {
            anchors.centerIn: parent
            width: holdText.implicitWidth + 64
            height: holdText.implicitHeight + 40
            radius: 16
            color: Qt.rgba(0.96, 0.26, 0.21, 0.8)
            Text { id: holdText; anchors.centerIn: parent; text: "Hold ⌘⌫ to Delete"; color: "white"; font.pixelSize: 32; font.bold: true }
        }
    }

    DeleteAllConfirmationDialog {
        message: SearchNotesController.deleteAllConfirmationText
        visible: SearchNotesController.deleteAllConfirmationVisible
        onAnswered: (confirmed) => SearchNotesController.answerDeleteAll(confirmed)
    }
}
