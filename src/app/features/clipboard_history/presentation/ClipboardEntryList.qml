pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import Zorvik

// The listed entries, each a card, with the sub-menu under the one it belongs to. Out of the
// focus chain: the focus stays on the panel or the search field.
ListView {
    id: list

    required property var controller
    required property bool searchFocused
    required property color accent

    signal cardTapped(int index)

    // Scrolls the least that shows the entry, at the bottom edge (atEnd) or the top one.
    function reveal(index, atEnd) {
        if (index < 0 || index >= count)
            return
        const from = contentY
        positionViewAtIndex(index, atEnd ? ListView.Contain : ListView.Beginning)
        const item = itemAtIndex(index)
        if (!atEnd && item && item.y + item.height <= from + height && item.y >= from)
            contentY = from // already fully visible: it stays where it is
        const to = contentY
        contentY = from
        scrollAnimation.to = to
        scrollAnimation.restart()
    }

    // The first entry whose top edge is inside the list.
    function firstFullyVisibleIndex() {
        let index = indexAt(1, contentY)
        if (index < 0)
            return controller.selectedIndex
        const item = itemAtIndex(index)
        if (item && item.y < contentY - 1)
            index += 1
        return Math.min(index, count - 1)
    }

    clip: true
    focus: false
    activeFocusOnTab: false
    boundsBehavior: Flickable.StopAtBounds
    reuseItems: true
    cacheBuffer: 320

    NumberAnimation {
        id: scrollAnimation
        target: list
        property: "contentY"
        duration: 120
        easing.type: Easing.OutCubic
    }

    delegate: Column {
        id: row

        required property int index
        required property string kind
        required property string text
        required property url imageUrl
        required property bool hasImage
        required property string fileName
        required property url sourceIconUrl
        required property bool isUniversal
        required property string metaLine
        required property var actions

        readonly property bool selected: !list.searchFocused && index === list.controller.selectedIndex
        readonly property bool subMenuOpen: index === list.controller.subMenuEntryIndex

        width: ListView.view.width
        spacing: 0

        ClipboardEntryCard {
            width: parent.width
            kind: row.kind
            text: row.text
            imageUrl: row.imageUrl
            hasImage: row.hasImage
            fileName: row.fileName
            sourceIconUrl: row.sourceIconUrl
            isUniversal: row.isUniversal
            metaLine: row.metaLine
            selected: row.selected
            onTapped: list.cardTapped(row.index)
        }

        ClipboardSubMenu {
            visible: row.subMenuOpen
            width: parent.width
            actions: row.actions
            highlighted: list.controller.subMenuIndex
            accent: list.accent
            onActionTapped: action => list.controller.tapSubAction(action)
        }

        Rectangle {
            visible: row.index < list.count - 1 && !row.subMenuOpen && !row.selected
            x: 12
            width: parent.width - 24
            height: 1
            color: Qt.rgba(1, 1, 1, 0.06)
        }
    }
}
