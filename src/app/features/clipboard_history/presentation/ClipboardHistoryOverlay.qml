import QtQuick
import QtQuick.Controls.Material
import Zorvik

// The whole clipboard panel: header, search field, and the entries with the sub-menu of the
// selected one, or the empty state. Keys go to the controller's keyboard model.
FocusScope {
    id: overlay

    readonly property var controller: ClipboardHistoryController
    readonly property var entries: controller.filteredEntries
    readonly property bool searchFocused: search.activeFocus
    readonly property color accent: "#B625F7"

    function focusList() { keyNode.forceActiveFocus() }

    function scrollToSelection(atEnd) {
        if (list.visible)
            list.reveal(controller.selectedIndex, atEnd)
        reporter.schedule()
    }

    Keys.onPressed: event => {
        event.accepted = overlay.controller.handleQtKey(event.key, event.modifiers,
                                                        event.isAutoRepeat, search.activeFocus)
    }
    onSearchFocusedChanged: reporter.schedule()

    Connections {
        target: overlay.controller
        function onFocusListRequested() { overlay.focusList() }
        function onFocusSearchFieldRequested() { search.forceActiveFocus() }
        function onClearSearchFieldRequested() { search.text = "" }
        function onScrollToSelectionRequested(atEnd) { overlay.scrollToSelection(atEnd) }
        function onCardFramesReportRequested() { reporter.schedule() }
        function onPanelShown() {
            search.text = ""
            overlay.focusList()
            list.positionViewAtBeginning()
            reporter.schedule()
        }
    }

    Connections {
        target: overlay.entries
        function onModelReset() { reporter.schedule() }
    }

    // The panel's own focus node: the list has focus while it has.
    Item {
        id: keyNode
        focus: true
    }

    CardFrameReporter {
        id: reporter
        root: overlay
        areas: [header, search, emptyState, list]
    }

    ClipboardPanelHeader {
        id: header
        x: 16
        y: 16
        width: parent.width - 32
        count: overlay.entries.count
        onDragStarted: overlay.controller.startWindowDrag()
        onCloseClicked: overlay.controller.close()
    }

    ClipboardSearchField {
        id: search
        anchors.top: header.bottom
        anchors.topMargin: 12
        x: 16
        width: parent.width - 32
        cornerRadius: reporter.cornerRadius
        onTextEdited: {
            overlay.controller.searchQuery = text
            reporter.schedule()
        }
        onCleared: {
            text = ""
            overlay.controller.searchQuery = ""
            forceActiveFocus()
            reporter.schedule()
        }
    }

    ClipboardEmptyState {
        id: emptyState
        visible: overlay.entries.count === 0
        anchors.top: search.bottom
        anchors.topMargin: 12
        x: 16
        width: parent.width - 32
        query: overlay.controller.searchQuery
        title: overlay.controller.emptyTitle
        hint: overlay.controller.emptyHint
        cornerRadius: reporter.cornerRadius
    }

    ClipboardEntryList {
        id: list
        visible: overlay.entries.count > 0
        anchors.top: search.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        x: 16
        width: parent.width - 32
        model: overlay.entries
        controller: overlay.controller
        searchFocused: overlay.searchFocused
        accent: overlay.accent
        onContentYChanged: {
            overlay.controller.setFirstFullyVisibleIndex(firstFullyVisibleIndex())
            reporter.schedule()
        }
        onCardTapped: index => overlay.controller.tapEntry(index)
    }

    // After the first frame: the view is in its window by then.
    Component.onCompleted: Qt.callLater(() => { // qmllint disable type
        overlay.focusList()
        reporter.schedule()
    })
}
